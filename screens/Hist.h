#pragma once
// A story text page: its picture with the lines of its text file over it, kind 77 "History1.txt", any
// other kind "History2.txt" (single-byte text of the game's code page).
#include "elements/Element.h"

#include <string>
#include <vector>

class CHist : public CElement
{
    VELMORA_RUNTIME_CLASS(CHist)

public:
    // Text scales 1, no lines.
    CHist() = default;
    // Text scales 1 and the page's text.
    CHist(CColumnE* column, int kind);
    ~CHist() override;

    // Empties the lines and reads the page's file again.
    void LoadText();

    // The page's picture, as the base builds it.
    int BuildGeometry() override;
    // The picture, then while shown the lines in black from the top left; a line too wide for the page
    // narrows the story text for good.
    int Render() override;

    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    std::vector<std::string> m_Lines;
};

// The horizontal shrink of the story text, shared by both pages: 1 at start, only ever made smaller,
// never restored.
extern float g_fStoryTextScale;
