#pragma once
// The base of everything on screen: a stone, a lid, a background, a popup text, a dialog. An element is
// one textured quad (seven vertices for the few spotlight elements) or one line of text, with a kind, a
// position and the fields of its animations and behaviour. It lives in an element column, which owns it
// and drives it each frame through the virtual operations: Place (home position), BuildGeometry (the
// quad), FrameMove (behaviour) and Render (drawing). The rules of each kind live in these base
// operations, which switch on the kind; the subclasses (dialogs, instruction, map, fade and story
// elements) override only a few.
//
// Kinds: 0 to 135 index the picture table (0-4 stone colours, 5 joker, 6 mine, 7 bomb, 8 watch, 9 menu
// lid, 10/11 backgrounds, 12/13 key lamp off/on, 14-18 blast, 19/20 watch dial and hand, 21 alarm lamp,
// 22 lower lids, 23 dialog frame, 24/25 high-score title and frame, 26 flare, 27 bonus picture, 28 logo,
// 29 instruction pointer, 30-36 menu captions, 37-41 board labels, 42-75 journey map, 76 tutorial figure,
// 77/78 story pages, 79-105 grooves, 106-132 trophies, 133 trophy holder, 134/135 font glyph pictures);
// -1 is a text element, which draws m_strCaption instead of a picture.
#include "core/RuntimeClass.h"
#include "elements/ElementLink.h"
#include "elements/ElementVertex.h"
#include "elements/Mat4.h"
#include "elements/Vec3.h"
#include "game/GameSound.h"
#include "platform/window/WindowLayer.h"

#include <cstdint>
#include <memory>
#include <string>

class CColumnE;
namespace gfx {
class Device_t;
}

class CElement : public CObject
{
    VELMORA_RUNTIME_CLASS(CElement)

public:
    // Parameter 0, kind 0, no column.
    CElement();
    // The element does not add itself to the column: its creator does, which sets its index.
    CElement(CColumnE* column, int kind, int param);
    // Stops a held sound, frees the vertices, and clears g_pQuestionBox, the dialog plates and the help
    // icons when they point here.
    ~CElement() override;

    // Home position by column type, kind and index; the world matrix's translation row follows the
    // position. Returns 0.
    virtual int Place();
    // The quad by kind. The status is never acted on.
    virtual int BuildGeometry();
    // Per-frame behaviour by kind.
    virtual int FrameMove();
    // Drawing by kind.
    virtual int Render();
    // Keys and characters reach only the dialogs; the base ignores them.
    virtual int OnKeyDown(int key);
    virtual int OnChar(int character);
    // The name entry's answer to its owner: accepted 1 on confirm, 0 on cancel.
    virtual int OnTextEntered(int accepted, std::string* text);
    // Plays sound id 0 to 25 (a negative id replays the stored one) from the element's place. Returns
    // the handle, which the element keeps only for the held ids 0, 6 and 7; kNoSound when nothing
    // plays.
    virtual SoundHandle_t PlaySound(int soundId);
    // Stops the held sound: 1 when there was one, 0 otherwise.
    virtual int StopSound();

    // Frees the vertex array when there is one.
    void FreeVertices();
    // Starts a 0.4 s glide from the current animated centre and size to the target ones (m_vToPos,
    // m_vToSize) at the desk's time; an element never placed yet (animated x exactly 0) takes the target
    // at once and starts nothing.
    void StartTransition();

    // A dialog answer item: text centred at viewport point (x, y) with the scales of the game's monospaced
    // font, on the plate background (none when null), lit while the mouse is over it. Mode -1 disabled,
    // 0 normal, 1 lit. Fills rect with the item's rectangle in the 512 x 512 design space (empty for a
    // disabled item, and for a text that measures no height) and returns rect.
    WindowRect_t* DrawTextItem(WindowRect_t* rect, CElement* background, const std::string* text, int mode,
                               float scaleX, float scaleY, float x, float y);
    // Draws the plate behind an item of half width halfWidth and widens rect to the plate's extent.
    void DrawItemBackground(CElement* background, float scaleX, float scaleY, float x, float y, float halfWidth,
                            WindowRect_t* rect);
    // Makes sure the element has at least `count` vertices: a missing or shorter array is replaced by a
    // zeroed one of that size (a form that writes fewer vertices leaves the rest zeroed, which draws
    // nothing visible). The array.
    ElementVertex* EnsureVertices(int count);

    // The device states for drawing the element's quad: the alpha into the colour and the first four
    // vertices (only when it changed), the texture factor, the stage-0 picture and states. 0.
    int SetRenderStates(gfx::Device_t* device);

    // The texts some elements carry over their quad, drawn by Render right after it: the score display
    // on the score background, the speech lines of a tutorial figure, the question box's texts and
    // answer buttons (by game state, writing the hot spots of the buttons it draws).
    virtual void DrawScoreDisplay();
    virtual void DrawTutorFigureLines();
    virtual void DrawQuestionBoxTexts();

    // Quad builders: they allocate four vertices when the element has none and rewrite all four, in the
    // order lower left, upper left, lower right, upper right, with the element's diffuse colour and the
    // mirrored whole picture as the second and third texture pairs.
    // A rectangle of screen pixels relative to an anchor point; an element still at x = y = 0 moves to
    // the anchor's world point (depth 0).
    void SetQuad(const WindowRect_t* rect, WindowPoint_t anchor, float z);
    // A rectangle of screen pixels, placed where it lies on screen while the element is at the origin.
    void SetScreenQuad(const WindowRect_t* rect, float z);
    // A rectangle of the 512 x 512 design space, showing the same rectangle of a 512 x 512 picture.
    void SetAtlasQuad(const WindowRect_t* rect, float z);

    // A blast picture (kind 14) at index 0 of the desk's extra column, where this bomb or mine explodes.
    void SpawnBlast();

    int m_nParam;
    int m_nIndex = -1;
    int m_nKind;
    CColumnE* m_pColumn;
    uint16_t m_wMagFilter[3] = {2, 2, 2};
    uint16_t m_wMinFilter[3] = {2, 2, 2};
    uint16_t m_wMipFilter[3] = {3, 3, 3};
    uint32_t m_dwTextureFactor = 0x80808080u;
    uint32_t m_dwDiffuse = 0xFF808080u;
    Vec3 m_vSize;
    Vec3 m_vPos;
    Vec3 m_vVel;
    Mat4 m_matWorld;
    // Four vertices, seven for a spotlight element; null until the geometry first needs them.
    std::unique_ptr<ElementVertex[]> m_pVertices;
    int m_nVertexCount = 0; // vertices in m_pVertices
    int m_bMarked = 0;
    int m_nHits = 0;
    int m_nPhase = 0;
    int m_nAlpha = 255;
    float m_fStartTime = 0.0f;
    int m_nTryKind = -1;
    int m_nRejectedKind = -1;
    float m_fDuration = 0.0f;
    Vec3 m_vAnimPos, m_vAnimSize;
    Vec3 m_vFromPos, m_vFromSize;
    Vec3 m_vToPos, m_vToSize;
    // Cleared by the linked element's destruction.
    ElementLink_t m_pLinked;
    int m_bVisible = 1;
    // Word 5: the last volume (percent) given to the held sound; word 6: 1 for an alarm lamp and for a
    // watch turned into its hand.
    uint32_t m_dwSoundParams[8] = {0, 0, 0, 0, 0, 100, 0, 0};
    int m_nSoundId = 0;
    int m_nLandings = 0;
    SoundHandle_t m_hSound = kNoSound;
    std::string m_strCaption;

private:
    // A text element: its caption with a red shadow, in the game's popup font.
    void DrawCaption();
    friend class ElementLink_t;
    // The links that follow this element; the destructor clears them.
    ElementLink_t* m_pFirstLink = nullptr;
};
