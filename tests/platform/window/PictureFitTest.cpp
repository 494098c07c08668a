#include "platform/window/PictureFit.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFit, APictureFillsOneSideOfTheAreaAndIsCentredOnTheOther)
{
    struct Case
    {
        int width, height, outerWidth, outerHeight;
        WindowRect_t expected;
    };
    for (const Case& c : {
             Case{320, 240, 800, 600, {0, 0, 800, 600}},          // same proportions
             Case{640, 360, 800, 600, {0, 75, 800, 525}},         // wide: bars above and below
             Case{300, 400, 800, 600, {175, 0, 625, 600}},        // tall: bars left and right
             Case{1600, 1200, 1920, 1080, {240, 0, 1680, 1080}},
             Case{101, 100, 100, 100, {0, 0, 100, 99}},
             Case{0, 240, 800, 600, {}},
             Case{320, 240, 0, 600, {}},
             // The game's 4:3 picture in windows of other shapes.
             Case{4, 3, 752, 564, {0, 0, 752, 564}},
             Case{4, 3, 1280, 1024, {0, 32, 1280, 992}},
             Case{4, 3, 1366, 768, {171, 0, 1195, 768}},
             Case{4, 3, 1020, 748, {11, 0, 1008, 748}}, // an i3 tile: 997.3 wide, rounded
         })
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.outerWidth << "x"
                                        << c.outerHeight);
        EXPECT_EQ(FitPictureRect(c.width, c.height, c.outerWidth, c.outerHeight), c.expected);
    }
}

}  // namespace
