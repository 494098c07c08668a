#include "platform/window/Letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(Letterbox, PictureKeepsFourToThreeInsideBlackBars)
{
    struct Case_t
    {
        int width, height;
        WindowRect_t picture;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {752, 564, {0, 0, 752, 564}},
        {1920, 1080, {240, 0, 1680, 1080}},
        {1280, 1024, {0, 32, 1280, 992}},
        {1366, 768, {171, 0, 1195, 768}},
        {0, 600, {0, 0, 0, 0}},
        {800, 0, {0, 0, 0, 0}},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(LetterboxRect(c.width, c.height), c.picture);
    }
}

} // namespace
