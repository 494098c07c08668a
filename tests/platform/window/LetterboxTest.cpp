#include "platform/window/Letterbox.h"
#include "platform/window/PictureFit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The picture is scaled into whatever window the program has: a point of the 800x600 picture, shown at
// its place in the window, comes back through the layer's mapping and the game's scaling of the
// picture's size as the same point (to the pixel the scaling allows), and the bars hold no point.
TEST(Letterbox, APointOfThePictureComesBackFromWhereItIsShownInAWindowOfAnySize)
{
    struct Case_t
    {
        const char* name;
        int width, height;
    } cases[] = {
        {"its own size", 800, 600},
        {"tiled larger and wider", 1020, 728},
        {"tiled half as wide", 510, 728},
        {"tiled flat", 1020, 362},
        {"a taller screen", 1280, 1024},
        {"smaller, same shape", 640, 480},
        {"a few pixels", 5, 3},
    };
    const WindowPoint_t design[] = {{0, 0}, {799, 599}, {400, 300}, {287, 531}, {0, 599}, {799, 0}};
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRect_t box = FitPictureRect(4, 3, c.width, c.height);
        ASSERT_TRUE(box.Width() > 0 && box.Height() > 0);
        for (const WindowPoint_t& p : design) {
            // Where the point is shown: its pixel of the scaled picture.
            const WindowPoint_t shown{box.left + p.x * box.Width() / 800, box.top + p.y * box.Height() / 600};
            const WindowPoint_t at = PicturePoint(box, shown);
            ASSERT_TRUE(OnPicture(box, at)) << p.x << "," << p.y;
            // The game's scaling of a client point to its 800x600 screen, whose integer divisions cost
            // a pixel, more where one window pixel stands for several of the picture.
            const WindowPoint_t back{at.x * 800 / box.Width(), at.y * 600 / box.Height()};
            EXPECT_LE(std::abs(back.x - p.x), 1 + 800 / box.Width()) << p.x << "," << p.y;
            EXPECT_LE(std::abs(back.y - p.y), 1 + 600 / box.Height()) << p.x << "," << p.y;
        }
        // Just beside the picture, on either bar (or just past the window's edge where there is none).
        for (const WindowPoint_t& bar : {WindowPoint_t{box.left - 1, box.top + box.Height() / 2},
                                        WindowPoint_t{box.right, box.top + box.Height() / 2},
                                        WindowPoint_t{box.left + box.Width() / 2, box.top - 1},
                                        WindowPoint_t{box.left + box.Width() / 2, box.bottom}})
            EXPECT_FALSE(OnPicture(box, PicturePoint(box, bar))) << bar.x << "," << bar.y;
    }
}

} // namespace
