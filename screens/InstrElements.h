#pragma once
// The elements of the instruction pages (each its own run-time class): the miniature board a page's
// stones stand on, the page's key buttons that a moving cursor presses, the page frames (a picture
// frame, or the paragraph and the cover that dims the page when it is not its turn), the demonstration
// stones and the column pointer. The element's parameter (m_nParam) tells which page and which part of
// it the element is.
#include "elements/Element.h"

#include <string>
#include <vector>

// The miniature of the board's column area on which a page's stones and buttons are drawn: the bottom
// centre of the background picture, placed by page.
class CElemID : public CElement
{
    VELMORA_RUNTIME_CLASS(CElemID)

public:
    CElemID() = default;
    CElemID(CColumnE* column, int kind, int param) : CElement(column, kind, param) {}
    ~CElemID() override;

    int Place() override;
    int BuildGeometry() override;
};

// A key button of a page. At fixed moments of its page's clock it presses its column key on the desk,
// so that the desk's board rules move a stone, and steers the desk's cursor to it; it lights like the
// board's key lamps while its key's move is pending. Its place is its miniature's.
class CElIBut : public CElement
{
    VELMORA_RUNTIME_CLASS(CElIBut)

public:
    CElIBut() = default;
    CElIBut(CColumnE* column, int kind, int param) : CElement(column, kind, param) {}
    ~CElIBut() override;

    int Place() override;
    int BuildGeometry() override;
    int FrameMove() override;
};

// A page frame: a picture frame over a quarter of the screen, or the page's text frame, which draws the
// page's paragraph and then its cover, whose alpha is the page's shade.
class CElIFrame : public CElement
{
    VELMORA_RUNTIME_CLASS(CElIFrame)

public:
    CElIFrame() = default;
    CElIFrame(CColumnE* column, int kind, int param) : CElement(column, kind, param) {}
    ~CElIFrame() override;

    int Place() override;
    // Reads the paragraph when it has none yet, then the quad over the page's rectangle.
    int BuildGeometry() override;
    // A text frame takes its page's shade as its alpha; nothing else moves.
    int FrameMove() override;
    // The paragraph, then the quad.
    int Render() override;

    // Page 0 to 3; -1 for a frame that belongs to no page (it draws nothing).
    int m_nPage = -1;
    // The paragraph's lines.
    std::vector<std::string> m_saLines;

private:
    void DrawParagraph();
};

// A demonstration stone: it behaves like a board stone in its page's gem column, drawn on the page's
// miniature, and stands still while the other page runs.
class CElIGem : public CElement
{
    VELMORA_RUNTIME_CLASS(CElIGem)

public:
    CElIGem() = default;
    CElIGem(CColumnE* column, int kind, int param) : CElement(column, kind, param) {}
    ~CElIGem() override;

    int Place() override;
    int BuildGeometry() override;
    int FrameMove() override;
};

// A pointer above the column of key 2 (even index) or key 3 (odd index).
class CElIPointer : public CElement
{
    VELMORA_RUNTIME_CLASS(CElIPointer)

public:
    CElIPointer() = default;
    CElIPointer(CColumnE* column, int kind, int param) : CElement(column, kind, param) {}
    ~CElIPointer() override;

    int Place() override;
    int BuildGeometry() override;
};

// A distance across and up the design square (512 x 512 over the whole screen) in world units: the
// screen is 266.67 world units wide and 200 high. 133.33333 is the float nearest 400 / 3.
inline float DesignToWorldX(float x)
{
    return x * 133.33333f / 256.0f;
}
inline float DesignToWorldY(float y)
{
    return y * 100.0f / 256.0f;
}
