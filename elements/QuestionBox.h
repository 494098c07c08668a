#pragma once
// The question box: a plain element (the dialog frame) that the screen builder makes once and the game
// shows for its questions. Null while there is none; the element clears it when it is destroyed.
class CElement;

extern CElement* g_pQuestionBox;
