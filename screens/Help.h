#pragma once
// The help and about panel. For now only what others use it for: it is the usual source of the click
// sound.
#include "elements/Element.h"

class CHelp : public CElement
{
public:
    CHelp();
    ~CHelp() override;
};

// The one help panel; null while there is none.
extern CHelp* g_pHelp;
