#pragma once
// The name entry of a new high score: a framed one-line box over the table line of the new place, in
// which the player types a name with a pulsing cursor. Enter or Escape hand the text to the owner; the
// entry neither clears nor hides itself.
#include "elements/Element.h"

class BitmapFont;

class CEditName : public CElement
{
    VELMORA_RUNTIME_CLASS(CEditName)

public:
    CEditName() = default;
    CEditName(CColumnE* column, int kind) : CElement(column, kind, 0) {}
    ~CEditName() override;

    // Takes the owner, font, text and layout (viewport units: left and top edge of the box, the width of
    // one character cell and the box's height), then builds the frame.
    void Setup(CElement* owner, BitmapFont* font, const std::string& text, int maxLength, float scaleX,
               float scaleY, float x, float y, float cellWidth, float height);

    // The frame: the box for maxLength cells with a border, in the near layer.
    int BuildGeometry() override;
    // The frame, then while visible the text and, while a window of the program has the keyboard focus
    // in the name-entry state, the cursor after the last character.
    int Render() override;
    // Backspace removes the last character; Enter reports the text as accepted, Escape as cancelled.
    int OnKeyDown(int key) override;
    // Appends a printable character (32 to 126, or 128 to 255) while the text is shorter than the limit.
    int OnChar(int character) override;

    CElement* m_pOwner = nullptr;
    BitmapFont* m_pFont = nullptr;
    std::string m_strText;
    int m_nMaxLength = 0;
    float m_fScaleX = 0.0f;
    float m_fScaleY = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fCellWidth = 0.0f;
    float m_fHeight = 0.0f;
};

// The one name entry; null while there is none.
extern CEditName* g_pEditName;
