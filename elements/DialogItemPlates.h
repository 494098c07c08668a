#pragma once
// The three plates behind the dialog answer items (kind 25), kept by the screen builder when it makes
// the dialog column. Their quads lie in the near layer; the text item drawing moves and scales them.
class CElement;

extern CElement* g_pYesBack;
extern CElement* g_pNoBack;
extern CElement* g_pEscBack;
