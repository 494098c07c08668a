#pragma once
// What the element sounds share between all elements of every desk.

// The desk-clock time at which the stone-at-rest sound (id 5) last started; 0.0 at start.
extern float g_LastSound5Time;
