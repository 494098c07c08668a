/*
 * Checks FitVideo against a table of picture and area sizes. For example, 640x360 in 800x600
 * scales by the smaller ratio, 800/640 = 1.25, to 800x450, which leaves (600 - 450) / 2 = 75 above
 * and below. A zero picture or area side expects an empty rectangle.
 */
#include "platform/media/VideoFit.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoFit, APictureFillsOneSideOfTheAreaAndIsCentredOnTheOther)
{
    struct Case
    {
        int width, height, areaWidth, areaHeight;
        VideoRect_t expected;
    };
    for (const Case& c : {
             // Same proportions scale by 2.5 on both sides, so the picture fills the whole area
             // with no offset.
             Case{320, 240, 800, 600, {0, 0, 800, 600}},        // same proportions
             Case{640, 360, 800, 600, {0, 75, 800, 450}},       // wide: bars above and below
             Case{300, 400, 800, 600, {175, 0, 450, 600}},      // tall: bars left and right
             Case{1600, 1200, 1920, 1080, {240, 0, 1440, 1080}},
             Case{101, 100, 100, 100, {0, 0, 100, 99}},
             Case{0, 240, 800, 600, {}},
             Case{320, 240, 0, 600, {}},
         })
    {
        // The table gives its cases no names, so this trace tags any failing check with the sizes
        // that produced it.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight);
        EXPECT_EQ(FitVideo(c.width, c.height, c.areaWidth, c.areaHeight), c.expected);
    }
}

}  // namespace
