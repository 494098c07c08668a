#pragma once
// The fade plane of a desk: the game logic runs its fades through it.
#include "elements/Element.h"

class CElBlank : public CElement
{
    VELMORA_RUNTIME_CLASS(CElBlank)

public:
    CElBlank() = default;
    CElBlank(CColumnE* column, int kind, int param) : CElement(column, kind, param) {}
    ~CElBlank() override;

    int Place() override;
    int FrameMove() override;
    int Render() override;
};
