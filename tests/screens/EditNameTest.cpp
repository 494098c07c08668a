// The name entry: typing, its answers to the owner, its frame and its pulsing cursor.
#include "tests/elements/DrawingFixture.h"

#include "platform/window/FakeWindowLayer.h"
#include "render/Timer.h"
#include "screens/EditName.h"

namespace elementstest {
namespace {

class OwnerElement : public CElement
{
public:
    // Records every answer the entry gives, with "<null>" standing for a null text pointer.
    int OnTextEntered(int accepted, std::string* text) override
    {
        answers.emplace_back(accepted, text ? *text : "<null>");
        return 0;
    }
    std::vector<std::pair<int, std::string>> answers;
};

class EditName : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        previous = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        CColumnE* column = Column(23);
        // The entry lives in column 23; the 12 passed to Setup is the length limit the typing test
        // checks.
        column->Add(std::make_unique<CEditName>(column, 25));
        entry = static_cast<CEditName*>(column->GetAt(0));
        entry->Setup(&owner, monoFont, "", 12, 0.05f, 0.05f, -0.5f, 0.0f, 0.05f, 0.1f);
    }
    void TearDown() override
    {
        // The test clock is cleared before the window layer the fixture replaced is restored.
        TimerSetClock({});
        SetWindowLayer(previous);
        DrawingTest::TearDown();
    }
    void Type(const std::string& text)
    {
        // Bytes go through unsigned char so that 128..255 reach OnChar as those values, not as
        // negatives.
        for (unsigned char c : text)
            entry->OnChar(c);
    }

    FakeWindowLayer_t layer;
    WindowLayer_t* previous = nullptr;
    // Read by the test clock as the counter; with a frequency of 1000 each tick is one
    // millisecond.
    int64_t ticks = 0;
    OwnerElement owner;
    CEditName* entry = nullptr;
};

TEST_F(EditName, TypesPrintableBytesUpToTheLimit)
{
    // "Twelve chars" is exactly 12 bytes, so the '!' after it is dropped until backspace (key 8)
    // frees a place.
    Type("Twelve chars");
    entry->OnChar('!');
    EXPECT_EQ(entry->m_strText, "Twelve chars");
    entry->OnKeyDown(8);
    entry->OnChar('!');
    EXPECT_EQ(entry->m_strText, "Twelve char!");

    for (int i = 0; i < 12; ++i)
        entry->OnKeyDown(8);
    entry->OnKeyDown(8); // on an empty text: nothing
    EXPECT_EQ(entry->m_strText, "");

    // Control bytes below 32, 127, values past a byte and -1 are all refused.
    for (int c = 0; c < 32; ++c)
        entry->OnChar(c);
    for (int c : {127, 256, 0x20AC, -1})
        entry->OnChar(c);
    EXPECT_EQ(entry->m_strText, "");
    // Printable ASCII and bytes 128..255 are kept as they are.
    for (int c : {32, 126, 128, 233, 255})
        entry->OnChar(c);
    EXPECT_EQ(entry->m_strText, std::string("\x20\x7E\x80\xE9\xFF"));
    // Other keys do not type.
    entry->OnKeyDown('A');
    EXPECT_EQ(entry->m_strText.size(), 5u);
}

TEST_F(EditName, EnterAcceptsAndEscapeCancelsWithTheText)
{
    // Enter (13) answers 1 with the empty text, Escape (27) answers 0 with "Ann".
    entry->OnKeyDown(13);
    Type("Ann");
    entry->OnKeyDown(27);
    EXPECT_EQ(owner.answers, (std::vector<std::pair<int, std::string>>{{1, ""}, {0, "Ann"}}));
    // The entry neither clears nor hides itself.
    EXPECT_EQ(entry->m_strText, "Ann");
}

TEST_F(EditName, FrameSpansTheWholeBoxWhateverTheText)
{
    Type("A");
    entry->BuildGeometry();
    // The frame's four corners: only y is traced here, 0.05 half height times 23/16 giving
    // 0.071875 around the centre at -0.05.
    const std::vector<ElementVertex> v(entry->m_pVertices.get(), entry->m_pVertices.get() + 4);
    // The box is -0.5 .. 0.1 across and 0 .. 0.1 down; the frame 71/64 as wide and 23/16 as high.
    EXPECT_FLOAT_EQ(v[0].x, -0.26666666f - 0.44375f);
    EXPECT_FLOAT_EQ(v[2].x, -0.26666666f + 0.44375f);
    EXPECT_FLOAT_EQ(v[0].y, -0.05f - 0.071875f);
    EXPECT_FLOAT_EQ(v[1].y, -0.05f + 0.071875f);
    EXPECT_FLOAT_EQ(v[0].z, g_fCameraZ * 0.99f);
    // The texture runs with v flipped: corner 0 takes (0, 1), corner 3 takes (1, 0).
    EXPECT_EQ(v[0].tu0, 0.0f);
    EXPECT_EQ(v[0].tv0, 1.0f);
    EXPECT_EQ(v[3].tu0, 1.0f);
    EXPECT_EQ(v[3].tv0, 0.0f);
}

TEST_F(EditName, CursorPulsesOnlyWithFocusInTheNameEntryState)
{
    MakeDevice();
    // Frequency 1000 and the counter from ticks, so each case's ms value is the clock in
    // milliseconds.
    TimerSetClock({[](int64_t& f) { f = 1000; return true; }, [this] { return ticks; }, {}});
    ticks = 1;
    Timer(TimerCommand::AbsoluteTime); // absolute time counts from one tick before its first reading
    Type("Bo");
    const struct {
        const char* what;
        int64_t ms;
        int state;
        bool focus;
        bool cursor;
        uint32_t colour;
    } cases[] = {
        {"a quarter second", 1250, 12, true, true, 0xFF7F7F7Fu},
        {"half a second", 2500, 12, true, true, 0xFFFFFFFFu},
        {"three quarters", 3750, 12, true, true, 0xFF7F7F7Fu},
        {"a whole second", 4000, 12, true, true, 0xFF000000u},
        {"no focus", 2500, 12, false, false, 0},
        {"another state", 2500, 11, true, false, 0},
    };
    for (const auto& c : cases) {
        ticks = c.ms;
        game.m_nState = c.state;
        layer.programHasFocus = c.focus;
        monoFont->calls.clear();
        entry->Render();
        // The text is always drawn; a second call draws the "|" cursor only with focus in state
        // 12.
        ASSERT_EQ(monoFont->calls.size(), c.cursor ? 2u : 1u) << c.what;
        EXPECT_EQ(monoFont->calls[0].text, "Bo") << c.what;
        EXPECT_EQ(monoFont->calls[0].colour, 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(monoFont->calls[0].flags, TextDrawFlags::Filtered) << c.what;
        if (c.cursor) {
            EXPECT_EQ(monoFont->calls[1].text, "|") << c.what;
            EXPECT_EQ(monoFont->calls[1].colour, c.colour) << c.what;
            // The cursor stands 1.5 widths of 0.05 right of the box's left edge at -0.5.
            EXPECT_FLOAT_EQ(monoFont->calls[1].x, -0.5f + 1.5f * 0.05f) << c.what;
        }
    }
    // Hidden: the frame's drawing only.
    entry->m_bVisible = 0;
    monoFont->calls.clear();
    entry->Render();
    EXPECT_TRUE(monoFont->calls.empty());
}

} // namespace
} // namespace elementstest
