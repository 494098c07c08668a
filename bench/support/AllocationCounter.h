#pragma once
// Counts every allocation the benchmark program makes through operator new, so a benchmark can report the
// allocations of the work it times. Link AllocationCounter.cpp into the benchmark program.
long long AllocationCount();
