// The element object: what a new element holds, what its destruction undoes, and the run-time classes
// of every element and desk class.
#include "core/RuntimeClass.h"
#include "elements/Element.h"
#include "elements/DialogItemPlates.h"
#include "elements/QuestionBox.h"
#include "screens/Help.h"
#include "game/Game.h"
#include "screens/ColumnE.h"
#include "screens/DeskHist.h"
#include "screens/DeskInstr.h"
#include "screens/DeskMap.h"
#include "screens/DeskTutor.h"
#include "screens/ElBlank.h"
#include "screens/EMapTrak.h"
#include "screens/Help.h"
#include "screens/Hist.h"
#include "screens/InstrElements.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each case builds a const element on a column with parameter 7 and checks every field a fresh
// element starts with; only the sound id and sound word 6 depend on the kind.
TEST(ElementObject, NewElementDefaults)
{
    CColumnE column;
    // The kind to construct, and the sound id and sound word 6 expected for it.
    struct Case_t
    {
        int kind;
        int soundId;
        uint32_t word6;
    };
    // Only the alarm lamp (kind 21) starts with a sound of its own: the alarm, id 6, and word 6 set.
    for (const Case_t c : {Case_t{0, 0, 0}, Case_t{20, 0, 0}, Case_t{21, 6, 1}, Case_t{22, 0, 0}, Case_t{-1, 0, 0}}) {
        // Names the kind in any failure inside this iteration.
        SCOPED_TRACE(c.kind);
        const CElement e(&column, c.kind, 7);
        EXPECT_EQ(e.m_nKind, c.kind);
        EXPECT_EQ(e.m_nParam, 7);
        EXPECT_EQ(e.m_pColumn, &column);
        // The index stays -1 though the column pointer is set: the constructor does not add the
        // element to the column.
        EXPECT_EQ(e.m_nIndex, -1);
        EXPECT_EQ(e.m_nSoundId, c.soundId);
        EXPECT_EQ(e.m_dwSoundParams[6], c.word6);
        // Sound word 5 is 100 for every kind, the alarm lamp included.
        EXPECT_EQ(e.m_dwSoundParams[5], 100u);
        EXPECT_EQ(e.m_nAlpha, 255);
        EXPECT_EQ(e.m_bVisible, 1);
        EXPECT_EQ(e.m_nTryKind, -1);
        EXPECT_EQ(e.m_nRejectedKind, -1);
        EXPECT_EQ(e.m_dwDiffuse, 0xFF808080u);
        EXPECT_EQ(e.m_dwTextureFactor, 0x80808080u);
        EXPECT_EQ(e.m_wMipFilter[0], 3);
        EXPECT_EQ(e.m_wMagFilter[0], 2);
        // The world matrix equals a default-made matrix, and no vertex buffer or sound handle is
        // held yet.
        EXPECT_EQ(e.m_matWorld, gfx::Matrix_t{});
        EXPECT_EQ(e.m_pVertices, nullptr);
        EXPECT_EQ(e.m_hSound, kNoSound);
    }
    // A default-made element has kind 0, parameter 0 and no column.
    const CElement plain;
    EXPECT_EQ(plain.m_nKind, 0);
    EXPECT_EQ(plain.m_nParam, 0);
    EXPECT_EQ(plain.m_pColumn, nullptr);
}

// A game whose sound object hands out handles and logs every stop.
class ElementLifetime : public ::testing::Test
{
protected:
    // Every play returns the current value of handle, and every stop appends its handle to stops,
    // so the tests can count stops.
    void SetUp() override
    {
        game.GetSound().m_OnPlay = [this](const std::string&, float, float, float) { return handle; };
        game.GetSound().m_OnStop = [this](SoundHandle_t h) { stops.push_back(h); };
    }
    // Clears the global question-box pointer after each test so the next test does not start with
    // it set.
    void TearDown() override { g_pQuestionBox = nullptr; }

    // The elements' PlaySound gets its handle from this game's sound object.
    CGame game;
    SoundHandle_t handle = 17;
    std::vector<SoundHandle_t> stops;
};

// The first block checks that the destructor stops a sound still held, with the handle the play
// call returned. The second shows that StopSound returns 1 when it stops a held sound and 0 when
// none is left, and that the destructor then stops nothing more.
TEST_F(ElementLifetime, DestructionStopsTheHeldSoundOnce)
{
    {
        CElement watch;
        ASSERT_EQ(watch.PlaySound(7), handle);
        ASSERT_EQ(watch.m_hSound, handle);
    }
    EXPECT_EQ(stops, std::vector<SoundHandle_t>{handle});

    stops.clear();
    {
        CElement stopped;
        stopped.PlaySound(0);
        EXPECT_EQ(stopped.StopSound(), 1);
        EXPECT_EQ(stopped.StopSound(), 0);
    }
    EXPECT_EQ(stops.size(), 1u) << "a sound stopped before the element goes is not stopped again";
}

// Registering a kind 23 element as the question box ties the global to that object. Destroying
// another kind 23 element leaves the global alone.
TEST_F(ElementLifetime, DestructionClearsTheQuestionBoxOnlyForItsOwnElement)
{
    auto box = std::make_unique<CElement>(nullptr, 23, 0);
    g_pQuestionBox = box.get();
    std::make_unique<CElement>(nullptr, 23, 0).reset();
    EXPECT_EQ(g_pQuestionBox, box.get());
    box.reset();
    EXPECT_EQ(g_pQuestionBox, nullptr);

    // The dialogs' plates and the help panel's icons alike.
    auto plate = std::make_unique<CElement>(nullptr, 25, 0);
    auto icon = std::make_unique<CElement>(nullptr, 7, 0);
    // The plate and the help icon are registered in their globals. Destroying each element clears
    // its own entry.
    g_pNoBack = plate.get();
    g_pHelpIcons[2] = icon.get();
    plate.reset();
    icon.reset();
    EXPECT_EQ(g_pNoBack, nullptr);
    EXPECT_EQ(g_pHelpIcons[2], nullptr);
}

// SetScreenQuad allocates vertices for a 10 by 10 rectangle. FreeVertices nulls the pointer, so a
// second call finds nothing to free.
TEST(ElementObject, FreeVerticesTwiceFreesOnce)
{
    CElement e;
    const WindowRect_t r{0, 0, 10, 10};
    e.SetScreenQuad(&r, 0.0f);
    ASSERT_NE(e.m_pVertices, nullptr);
    e.FreeVertices();
    EXPECT_EQ(e.m_pVertices, nullptr);
    e.FreeVertices();
    EXPECT_EQ(e.m_pVertices, nullptr);
}

// For each class, the lookup by name returns the same info object with schema 0. Creating an
// object by that name gives one that reports this class.
TEST(RuntimeClasses, EveryClassIsCreatedByName)
{
    const RuntimeClass_t* const classes[] = {
        &CElement::classInfo,  &CColumnE::classInfo,  &CDesk::classInfo,     &CDeskInstr::classInfo,
        &CDeskMap::classInfo,  &CDeskTutor::classInfo, &CDeskHist::classInfo, &CHelp::classInfo,
        &CElemID::classInfo,   &CElIBut::classInfo,   &CElIFrame::classInfo, &CElIGem::classInfo,
        &CElIPointer::classInfo, &CElBlank::classInfo, &CEMapTrak::classInfo, &CHist::classInfo,
    };
    for (const RuntimeClass_t* expected : classes) {
        SCOPED_TRACE(expected->name);
        EXPECT_EQ(FindRuntimeClass(expected->name), expected);
        EXPECT_EQ(expected->schema, 0);
        const std::unique_ptr<CObject> made = CreateObjectByName(expected->name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetRuntimeClass(), expected);
    }
    // Lookup is case-sensitive: the lower-case name finds nothing, and an unknown name creates
    // nothing.
    EXPECT_EQ(FindRuntimeClass("celement"), nullptr);
    EXPECT_EQ(CreateObjectByName("CNoSuchClass"), nullptr);
}

// Creation by name runs the constructors: a frame starts with page and index -1. The tutorial
// desk's style pointer points at its own style field.
TEST(RuntimeClasses, ElementsMadeByNameHaveTheirDefaults)
{
    const auto made = CreateObjectByName("CElIFrame");
    const auto* frame = dynamic_cast<const CElIFrame*>(made.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nPage, -1);
    EXPECT_EQ(frame->m_nIndex, -1);
    const auto tutor = CreateObjectByName("CDeskTutor");
    const auto* desk = dynamic_cast<const CDeskTutor*>(tutor.get());
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->m_pStyle, &desk->m_nStyle) << "the tutorial reads a game style of its own";
}

} // namespace
