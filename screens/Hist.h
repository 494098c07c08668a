#pragma once
// A story text page: kind 77 shows "History1.txt", any other kind "History2.txt".
#include "elements/Element.h"

#include <string>
#include <vector>

class CHist : public CElement
{
    VELMORA_RUNTIME_CLASS(CHist)

public:
    CHist() : CHist(nullptr, 0) {}
    // The page text is loaded with the story pages.
    CHist(CColumnE* column, int kind) : CElement(column, kind, 0) {}
    ~CHist() override;

    int BuildGeometry() override;
    int Render() override;

    std::vector<std::string> m_Lines;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
};
