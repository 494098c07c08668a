#pragma once
// The elements of the instruction pages: page pictures, buttons, text frames, demonstration stones and
// the column pointer. Their behaviour and drawing come with the instruction pages; each is an element
// with its own run-time class.
#include "elements/Element.h"

#include <string>
#include <vector>

// A picture of an instruction page.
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

// A button of the instruction pages; its position comes from its behaviour.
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

// A text frame of a page; the parameter tells which page and which part of it.
class CElIFrame : public CElement
{
    VELMORA_RUNTIME_CLASS(CElIFrame)

public:
    CElIFrame() = default;
    CElIFrame(CColumnE* column, int kind, int param) : CElement(column, kind, param) {}
    ~CElIFrame() override;

    int Place() override;
    int BuildGeometry() override;
    int FrameMove() override;
    int Render() override;

    std::vector<std::string> m_Lines;
    int m_nLine = -1;
};

// A demonstration stone of the instruction pages.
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

// The pointer at a column of the instruction pages.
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
