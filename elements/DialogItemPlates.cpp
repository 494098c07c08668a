/*
 * The three dialog plate pointers, null until the screen builder sets them.
 */
#include "elements/DialogItemPlates.h"

CElement* g_pYesBack = nullptr;
CElement* g_pNoBack = nullptr;
CElement* g_pEscBack = nullptr;
