// The program itself on an X server: its window, and its end on a close request or SIGTERM.
#include "ChildProcess.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "XWindows.h"

#include <csignal>
#include <memory>

namespace {

struct DisplayCloser
{
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// The close button: the window manager's delete request.
void RequestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

class VelmoraWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IgnoreVanishedWindowErrors();
        m_Display.reset(XOpenDisplay(nullptr));
        ASSERT_NE(m_Display, nullptr) << "no X server";
    }
    Display* X() const { return m_Display.get(); }

private:
    std::unique_ptr<Display, DisplayCloser> m_Display;
};

TEST_F(VelmoraWindow, OpensItsWindowAndEndsWithZeroOnACloseRequest)
{
    ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {});
    ASSERT_TRUE(velmora.Started());
    const Window window = WaitForWindow(X(), "Velmora");
    ASSERT_NE(window, 0u) << "no window titled Velmora";
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(X(), window, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 600);

    // A fixed-size frame: the window manager is told it cannot be resized.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(X(), window, &hints, &supplied));
    EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
    EXPECT_EQ(hints.min_width, hints.max_width);
    EXPECT_EQ(hints.min_height, hints.max_height);

    RequestClose(X(), window);
    EXPECT_EQ(velmora.Wait(), 0);
}

TEST_F(VelmoraWindow, EndsWithZeroOnSigterm)
{
    ChildProcess velmora(VELMORA_STAGE_DIR "/velmora", {});
    ASSERT_TRUE(velmora.Started());
    ASSERT_NE(WaitForWindow(X(), "Velmora"), 0u);
    velmora.Signal(SIGTERM);
    EXPECT_EQ(velmora.Wait(), 0);
}

} // namespace
