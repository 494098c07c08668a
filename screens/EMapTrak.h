#pragma once
// A track point of the journey map, with the score to reach there.
#include "elements/Element.h"

class CEMapTrak : public CElement
{
    VELMORA_RUNTIME_CLASS(CEMapTrak)

public:
    CEMapTrak() = default;
    CEMapTrak(CColumnE* column, int kind, int param) : CElement(column, kind, param) {}
    ~CEMapTrak() override;

    // Its place is set by the journey map file.
    int Place() override;

    double m_dTarget = 0.0;
};
