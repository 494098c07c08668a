/*
 * Drives WindowPresentTarget_t against a FakeWindowLayer_t installed with SetWindowLayer. Before
 * the frame exists, Present reports DDERR_SURFACELOST and the client size is 0x0. After
 * CreateFrame the size is 800x600, and Fill and Letterbox both present, each counted in
 * presentedFrames. A pitch narrower than the width, or an empty frame, is refused with
 * E_INVALIDARG and not counted. HasFocus follows the fake's programHasFocus. The previous layer is
 * put back at the end.
 */
#include "platform/gfx/Result.h"
#include "platform/window/FakeWindowLayer.h"
#include "platform/window/WindowPresentTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PresentTarget, AWindowAsTheGraphicsLayerSeesIt)
{
    FakeWindowLayer_t layer;
    WindowLayer_t* previous = SetWindowLayer(&layer);
    WindowPresentTarget_t view(kViewWindow);
    std::vector<uint32_t> pixels(8 * 6);
    const gfx::Frame_t frame{pixels.data(), 8, 6, 8};

    // No window yet: nothing can be shown.
    EXPECT_EQ(view.Present(frame, gfx::PresentMode_e::Fill), gfx::DDERR_SURFACELOST);
    EXPECT_EQ(view.ClientSize(), (gfx::Size_t{0, 0}));

    FrameCreate_t create;
    ASSERT_TRUE(layer.CreateFrame(create));
    EXPECT_EQ(view.ClientSize(), (gfx::Size_t{800, 600}));
    EXPECT_EQ(view.Present(frame, gfx::PresentMode_e::Fill), gfx::S_OK);
    EXPECT_EQ(view.Present(frame, gfx::PresentMode_e::Letterbox), gfx::S_OK);
    EXPECT_EQ(layer.presentedFrames, 2);

    const gfx::Frame_t narrowPitch{pixels.data(), 8, 6, 7};
    EXPECT_EQ(view.Present(narrowPitch, gfx::PresentMode_e::Fill), gfx::E_INVALIDARG);
    EXPECT_EQ(view.Present(gfx::Frame_t{}, gfx::PresentMode_e::Fill), gfx::E_INVALIDARG);
    EXPECT_EQ(layer.presentedFrames, 2);

    EXPECT_TRUE(view.HasFocus());
    layer.programHasFocus = false;
    EXPECT_FALSE(view.HasFocus());
    SetWindowLayer(previous);
}

} // namespace
