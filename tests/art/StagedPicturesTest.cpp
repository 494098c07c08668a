// The staged pictures: every picture of the kind table loads through the game's texture manager,
// at the size and with the alpha planned for it, and gets a surface on the software device; it
// keeps its quad's aspect, and the layout rules of the screens hold on its pixels (plain grounds
// under numbers and text, transparent surroundings of what lies over other pictures).

#include "tests/art/TargaLayout.h"
#include "tests/platform/gfx/GfxTestSupport.h"
#include "tools/artgen/ArtPlan.h"

#include "platform/gfx/Guid.h"
#include "platform/gfx/PixelFormat.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

using artgen::ArtPlan;
using artgen::PlannedPicture_t;

std::string Staged(const std::string& name) { return std::string(VELMORA_STAGE_DIR) + "/" + name; }

// A loaded picture as the texture manager keeps it.
struct Image_t {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, top row first
};

// Every picture, loaded once through the texture manager as the game loads it.
const std::map<int, Image_t>& Pictures()
{
    static const std::map<int, Image_t> pictures = [] {
        std::map<int, Image_t> out;
        for (const PlannedPicture_t& p : ArtPlan()) {
            if (artgen::IsFontPicture(p))
                continue;
            const std::string path = Staged(p.name);
            if (TextureManager_CreateFromFile(path.c_str(), 0, 0) != gfx::S_OK)
                continue;
            const TextureContainer* t = TextureManager_Find(path.c_str());
            out[p.kind] = {static_cast<int>(t->m_width), static_cast<int>(t->m_height), t->m_hasAlpha, t->m_pixels};
        }
        return out;
    }();
    return pictures;
}

const Image_t& Picture(int kind)
{
    static const Image_t empty;
    const auto it = Pictures().find(kind);
    return it == Pictures().end() ? empty : it->second;
}

struct Stats_t {
    double meanLuma = 0, sdLuma = 0, meanAlpha = 0;
};

// Luma and alpha over a rectangle given in screen pixels of a picture shown at screen size
// (sw x sh); the rectangle is scaled onto the picture.
Stats_t Measure(const Image_t& img, double sw, double sh, double l, double t, double r, double b)
{
    const double kx = img.width / sw, ky = img.height / sh;
    const int x0 = std::max(0, static_cast<int>(l * kx)), x1 = std::min(img.width, static_cast<int>(r * kx));
    const int y0 = std::max(0, static_cast<int>(t * ky)), y1 = std::min(img.height, static_cast<int>(b * ky));
    double sum = 0, sum2 = 0, alpha = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)];
            const double luma = (0.299 * ((p >> 24) & 0xFF) + 0.587 * ((p >> 16) & 0xFF) + 0.114 * ((p >> 8) & 0xFF)) / 255.0;
            sum += luma;
            sum2 += luma * luma;
            alpha += (p & 0xFF) / 255.0;
            ++n;
        }
    Stats_t s;
    if (n > 0) {
        s.meanLuma = sum / n;
        s.sdLuma = std::sqrt(std::max(0.0, sum2 / n - s.meanLuma * s.meanLuma));
        s.meanAlpha = alpha / n;
    }
    return s;
}

TEST(StagedPictures, EveryPictureLoadsThroughTheTextureManagerAtItsPlannedSizeAndAlpha)
{
    int drawn = 0;
    std::set<int> forms;
    for (const PlannedPicture_t& p : ArtPlan()) {
        if (artgen::IsFontPicture(p))
            continue;
        ++drawn;
        SCOPED_TRACE(std::to_string(p.kind) + " \"" + p.name + "\"");
        const std::string path = Staged(p.name);
        ASSERT_EQ(TextureManager_CreateFromFile(path.c_str(), 0, 0), gfx::S_OK);
        const TextureContainer* t = TextureManager_Find(path.c_str());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_bitsPerPixel, 32u);
        EXPECT_EQ(t->m_width, static_cast<std::uint32_t>(p.width));
        EXPECT_EQ(t->m_height, static_cast<std::uint32_t>(p.height));
        EXPECT_EQ(t->m_hasAlpha, p.alpha);
        // No packet runs past its row and nothing trails the pixels: the files do not lean on the
        // loader's leniency.
        arttest::TargaLayout_t layout;
        std::string error;
        EXPECT_TRUE(arttest::CheckTargaLayout(path, layout, error)) << error;
        forms.insert(layout.imageType);
    }
    EXPECT_EQ(drawn, 134) << "every picture but the two font glyph pictures";
    EXPECT_EQ(forms, (std::set<int>{2, 10})) << "both the plain and the run-length form are in use";
}

TEST(StagedPictures, EveryPictureGetsASurfaceOnTheSoftwareDevice)
{
    auto system = gfx::System_t::Create();
    gfxtest::TestWindow window{64, 48};
    gfxtest::Rig rig;
    ASSERT_EQ(rig.Create(*system, window, gfx::GUID_SoftwareDevice), gfx::S_OK);
    for (const PlannedPicture_t& p : ArtPlan()) {
        if (artgen::IsFontPicture(p))
            continue;
        SCOPED_TRACE(std::to_string(p.kind) + " \"" + p.name + "\"");
        const std::string path = Staged(p.name);
        ASSERT_EQ(TextureManager_CreateFromFile(path.c_str(), 0, 0), gfx::S_OK);
        ASSERT_EQ(TextureManager_Restore(path.c_str(), rig.device), gfx::S_OK);
        const gfx::Ref<gfx::Surface_t> surface = TextureManager_GetSurface(path.c_str());
        ASSERT_TRUE(surface);
        EXPECT_EQ(gfx::HasAlpha(surface->Format()), p.alpha);
        // A picture that lies over others shows nothing at its top-left corner.
        if (p.alpha) {
            EXPECT_EQ(gfx::ReadArgb(surface->Format(), surface->Row(0)) >> 24, 0u);
        }
    }
    TextureManager_InvalidateAll();
    rig.Destroy();
}

TEST(StagedPictures, NamesAreTheOnesTheGameLoads)
{
    const std::map<int, std::string> spots = {{0, "black_trans.tga"},  {8, "watch0000.tga"},   {10, "Back All Off.tga"},
                                              {21, "alapm.tga"},        {28, "KORVEL.tga"},      {33, "Lids_iNSTRUCTiONS.tga"},
                                              {42, "map.tga"},          {75, "map_poslednii2.tga"}, {79, "Groove05.tga"},
                                              {132, "Trophy41.tga"},    {133, "Trophies_Holder.tga"},
                                              {134, "Comic Sans MS22.tga"}, {135, "Lucida Console24.tga"}};
    std::set<std::string> folded;
    for (const PlannedPicture_t& p : ArtPlan()) {
        EXPECT_EQ(&p - ArtPlan().data(), p.kind) << "the plan is in kind order";
        std::string name = p.name;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(folded.insert(name).second) << p.name << " twice (names compare without regard to case)";
        EXPECT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".tga") << p.name;
        const auto spot = spots.find(p.kind);
        if (spot != spots.end()) {
            EXPECT_EQ(spot->second, p.name);
        }
    }
    EXPECT_EQ(folded.size(), 136u);
}

// Each picture is stretched over its quad: it keeps the quad's aspect and is drawn at its
// on-screen size or up to twice that (the flare and the bonus grow on screen, so they are larger).
TEST(StagedPictures, PicturesKeepTheirQuadsAspect)
{
    struct Quad_t {
        int first, last;
        double w, h;  // on-screen size in pixels
        bool grows;
    };
    const Quad_t quads[] = {
        {0, 8, 30, 30, false},      {9, 11, 800, 600, false},  {12, 13, 100, 75, false},  {14, 18, 45, 45, false},
        {19, 20, 30, 30, false},    {21, 21, 50, 600, false},  {24, 24, 249, 498, false}, {26, 27, 30, 30, true},
        {28, 28, 283.2, 35.4, false}, {29, 29, 32, 32, false}, {30, 30, 406.4, 50.4, false}, {31, 32, 265.6, 64.2, false},
        {33, 35, 172, 40.8, false}, {36, 36, 167.2, 83.4, false}, {37, 38, 108, 55.2, false}, {39, 39, 67.2, 34.2, false},
        {40, 41, 72, 283.8, false}, {42, 47, 800, 600, false}, {48, 48, 32, 32, false},    {49, 50, 128, 64, false},
        {51, 54, 255, 256, false},  {55, 62, 128, 128, false}, {63, 63, 64, 32, false},    {64, 67, 32, 32, false},
        {68, 68, 64, 32, false},    {69, 70, 128, 128, false}, {71, 71, 146, 37, false},   {72, 72, 256, 256, false},
        {73, 74, 146, 37, false},   {75, 75, 256, 256, false}, {76, 76, 320, 320, false},  {77, 78, 800, 600, false},
        {79, 105, 70, 70, false},   {106, 132, 64, 64, false}, {133, 133, 512, 512, false},
    };
    for (const Quad_t& q : quads)
        for (int kind = q.first; kind <= q.last; ++kind) {
            const Image_t& img = Picture(kind);
            SCOPED_TRACE("kind " + std::to_string(kind));
            ASSERT_GT(img.width, 0);
            const double aspect = static_cast<double>(img.width) / img.height;
            EXPECT_NEAR(aspect / (q.w / q.h), 1.0, 0.015);
            EXPECT_GE(img.width, std::floor(q.w) - 1);
            if (!q.grows) {
                EXPECT_LE(img.width, 2 * q.w + 2);
            }
        }
}

TEST(StagedPictures, ScreenFillingPicturesAndTheLidEdgeAreOpaque)
{
    for (int kind : {9, 10, 11, 22, 42, 43, 44, 45, 46, 47, 77, 78}) {
        EXPECT_FALSE(Picture(kind).hasAlpha) << "kind " << kind;
        EXPECT_FALSE(Picture(kind).pixels.empty()) << "kind " << kind;
    }
}

// The largest change of colour (luma weighted by alpha) or of alpha between two neighbouring pixels
// of a rectangle given in screen pixels of a picture shown at screen size (sw x sh): a line or an
// edge of the art's own shows as a step, a plain or gently shaded ground as none.
double LargestStep(const Image_t& img, double sw, double sh, double l, double t, double r, double b)
{
    const double kx = img.width / sw, ky = img.height / sh;
    const int x0 = std::max(0, static_cast<int>(l * kx)), x1 = std::min(img.width, static_cast<int>(r * kx));
    const int y0 = std::max(0, static_cast<int>(t * ky)), y1 = std::min(img.height, static_cast<int>(b * ky));
    const auto at = [&](int x, int y) {
        const std::uint32_t p = img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)];
        const double alpha = (p & 0xFF) / 255.0;
        const double luma = (0.299 * ((p >> 24) & 0xFF) + 0.587 * ((p >> 16) & 0xFF) + 0.114 * ((p >> 8) & 0xFF)) / 255.0;
        return std::pair<double, double>{luma * alpha, alpha};
    };
    double largest = 0;
    for (int y = y0 + 1; y < y1; ++y)
        for (int x = x0 + 1; x < x1; ++x) {
            const auto [luma, alpha] = at(x, y);
            for (const auto& [nl, na] : {at(x - 1, y), at(x, y - 1)})
                largest = std::max({largest, std::abs(luma - nl), std::abs(alpha - na)});
        }
    return largest;
}

// No line of the frame runs where the options dialog writes: shown at 400 x 300, its eleven rows
// begin 16.7 pixels inside the left edge and 21 below the top, span the panel symmetrically, and the
// hint line ends 12 pixels above the bottom. The outline is rounded: the corners show what lies
// under the dialog.
TEST(StagedPictures, TheFrameKeepsItsOrnamentInTheMarginOfTheOptionsDialog)
{
    const Image_t& frame = Picture(23);
    ASSERT_GT(frame.width, 0);
    const Stats_t rows = Measure(frame, 400, 300, 16, 20, 384, 289);
    EXPECT_GT(rows.meanAlpha, 0.999);
    EXPECT_LT(LargestStep(frame, 400, 300, 16, 20, 384, 289), 0.03);
    EXPECT_TRUE(frame.hasAlpha);
    for (const auto& [x, y] : {std::pair{0, 0}, {frame.width - 1, 0}, {0, frame.height - 1}, {frame.width - 1, frame.height - 1}})
        EXPECT_EQ(frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)] & 0xFF, 0u)
            << "corner " << x << "," << y;
    // The edges between the corners are the frame's own dark rim.
    EXPECT_GT(Measure(frame, 400, 300, 100, 0, 300, 1).meanAlpha, 0.99);
}

// The score board (249 x 498 on the screen, from y 51) carries the table's title at y 171 to 191 and
// the prompt from y 513 to 533, both across the width of a 22-character line (x 293 to 507): no rule
// or rim crosses these bands. Below the prompt the board stays plain for a margin, and then its rim
// closes the board across the whole width.
TEST(StagedPictures, NoLineCrossesTheScoreBoardsTitleOrPromptAndTheRimClosesUnderThePrompt)
{
    const Image_t& board = Picture(24);
    ASSERT_GT(board.width, 0);
    struct Band_t {
        const char* what;
        double top, bottom;
    };
    const double l = 293 - 275.5, r = 507 - 275.5;
    for (const Band_t& band : {Band_t{"title", 171, 190}, Band_t{"prompt and the margin under it", 511, 538}}) {
        EXPECT_GT(Measure(board, 249, 498, l, band.top - 51, r, band.bottom - 51).meanAlpha, 0.99) << band.what;
        EXPECT_LT(LargestStep(board, 249, 498, l, band.top - 51, r, band.bottom - 51), 0.03) << band.what;
    }
    EXPECT_GT(LargestStep(board, 249, 498, l, 538 - 51, r, 549 - 51), 0.2) << "the rim under the prompt";
}

// The name entry shows the plate over its twelve cells, 71/64 as wide and 23/16 as high: the cells,
// where the typed name stands, lie on the plate's plain inside, no rim or edge of a sheen across them.
TEST(StagedPictures, TheNameEntrysCellsLieOnThePlainInsideOfThePlate)
{
    const Image_t& plate = Picture(25);
    ASSERT_GT(plate.width, 0);
    const double w = plate.width, h = plate.height;
    const double l = w * 3.5 / 71, r = w - l, t = h * 3.5 / 23, b = h - t;
    EXPECT_GT(Measure(plate, w, h, l, t, r, b).meanAlpha, 0.99);
    EXPECT_LT(LargestStep(plate, w, h, l, t, r, b), 0.03);
}

TEST(StagedPictures, BoardBackgroundsAreMidDarkWithPlainGroundsUnderTheNumbers)
{
    struct Area_t {
        const char* what;
        double l, t, r, b;
    };
    // Where the score, target and level are written and where the Story Mode grooves stand.
    const Area_t plain[] = {{"score", 620, 138, 750, 162},  {"journey target", 660, 201, 750, 225},
                            {"level", 110, 138, 150, 162},  {"grooves", 55, 269, 204, 523},
                            {"trophy at stake", 646, 364, 710, 428}};
    for (int kind : {10, 11}) {
        const Image_t& img = Picture(kind);
        SCOPED_TRACE("kind " + std::to_string(kind));
        ASSERT_GT(img.width, 0);
        // The level-up fireworks show the background four times brighter.
        EXPECT_LT(Measure(img, 800, 600, 0, 0, 800, 600).meanLuma, 0.25);
        for (const Area_t& a : plain) {
            const Stats_t s = Measure(img, 800, 600, a.l, a.t, a.r, a.b);
            EXPECT_LT(s.meanLuma, 0.25) << a.what;
            EXPECT_LT(s.sdLuma, 0.06) << a.what;
        }
    }
}

TEST(StagedPictures, LightPlainPagesUnderTheStoryText)
{
    // Black text runs from the top-left corner: about 18 lines of 24 pixels, up to 640 wide.
    for (int kind : {77, 78}) {
        const Stats_t s = Measure(Picture(kind), 800, 600, 0, 0, 640, 436);
        EXPECT_GT(s.meanLuma, 0.75) << "kind " << kind;
        EXPECT_LT(s.sdLuma, 0.06) << "kind " << kind;
    }
}

TEST(StagedPictures, TheFadeShowsAPlainMiddleOfTheFrame)
{
    const Image_t& frame = Picture(23);
    const Stats_t s = Measure(frame, 4, 4, 1, 1, 3, 3);
    EXPECT_LT(s.sdLuma, 0.03);
    EXPECT_LT(s.meanLuma, 0.2);
}

TEST(StagedPictures, KeyLampsKeepToTheirMiddleSeventyPixels)
{
    // The lamps stand 74 pixels apart in 100 pixel quads.
    for (int kind : {12, 13}) {
        const Image_t& img = Picture(kind);
        EXPECT_EQ(Measure(img, 100, 75, 0, 0, 15, 75).meanAlpha, 0.0) << "kind " << kind;
        EXPECT_EQ(Measure(img, 100, 75, 85, 0, 100, 75).meanAlpha, 0.0) << "kind " << kind;
        EXPECT_GT(Measure(img, 100, 75, 35, 42, 65, 56).meanAlpha, 0.99) << "kind " << kind;
        // Nothing but the lit lamp's soft glow below the sockets (screen y 589 on the board).
        EXPECT_LT(Measure(img, 100, 75, 15, 61, 85, 75).meanAlpha, 0.2) << "kind " << kind;
    }
}

TEST(StagedPictures, TutorGuidesPanelIsDarkUnderItsLinesAndItsPointerStandsBesideTheStones)
{
    const Image_t& img = Picture(76);
    // The three gold lines fall around x 160, y 140 to 215.
    const Stats_t panel = Measure(img, 320, 320, 40, 140, 280, 215);
    EXPECT_GT(panel.meanAlpha, 0.99);
    EXPECT_LT(panel.meanLuma, 0.2);
    // The figure stands 206 pixels left of and 256 above the column it points at (2 above for the
    // rightmost column), whose stones thus lie at x 191 to 221 from y 245 (two rows) down to 305;
    // its neighbours stand 75 pixels apart. Nothing of the figure covers the two lowest rows there;
    // the pointer stands in the gap right of the column, its tip level with the bottom stone.
    for (double x : {41.0, 116.0, 191.0, 266.0})
        EXPECT_LT(Measure(img, 320, 320, x, 243, x + 30, 307).meanAlpha, 0.02) << "column at x " << x;
    EXPECT_GT(Measure(img, 320, 320, 228, 286, 236, 294).meanAlpha, 0.5);
}

TEST(StagedPictures, TheLakeFillsTheWaterWindowOnceItIsFull)
{
    // Over the fish the map draws itself again through a window (screen 36-142, 244-314); from the
    // fifth stage on that window shows water.
    for (int kind : {46, 47}) {
        const Image_t& img = Picture(kind);
        for (int y = 246; y < 312; y += 4)
            for (int x = 38; x < 140; x += 4) {
                const std::uint32_t p = img.pixels[static_cast<std::size_t>(y) * 800u + static_cast<std::size_t>(x)];
                const int r = static_cast<int>(p >> 24), b = static_cast<int>((p >> 8) & 0xFF);
                ASSERT_GT(b, r + 40) << "kind " << kind << " at " << x << "," << y;
            }
    }
}

// The share of pixels where two masks disagree.
double MaskDifference(const Image_t& a, const Image_t& b)
{
    int differ = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        differ += ((a.pixels[i] & 0xFF) > 127) != ((b.pixels[i] & 0xFF) > 127);
    return static_cast<double>(differ) / static_cast<double>(a.pixels.size());
}

TEST(StagedPictures, StoneColoursDifferInShape)
{
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_GT(MaskDifference(Picture(a), Picture(b)), 0.05) << "kinds " << a << " and " << b;
}

TEST(StagedPictures, EveryTrophyAndItsGrooveHasAShapeOfItsOwn)
{
    // Trophies by their outline; grooves by the dark hollow sunk into their common round socket.
    const auto hollow = [](const Image_t& img) {
        Image_t mask = img;
        for (std::uint32_t& p : mask.pixels) {
            const std::uint32_t luma = (p >> 24) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF);
            p = ((p & 0xFF) > 127 && luma < 3 * 20) ? 0xFFu : 0u;
        }
        return mask;
    };
    for (int a = 0; a < 27; ++a)
        for (int b = a + 1; b < 27; ++b) {
            EXPECT_GT(MaskDifference(Picture(106 + a), Picture(106 + b)), 0.04) << "trophies " << 106 + a << " and " << 106 + b;
            EXPECT_GT(MaskDifference(hollow(Picture(79 + a)), hollow(Picture(79 + b))), 0.04)
                << "grooves " << 79 + a << " and " << 79 + b;
        }
}

// The two story pages show the same "next" button, within the part of the screen where both
// pages' click areas lie (design 440-494 by 244-276 of 512): around it the pages are alike.
TEST(StagedPictures, BothStoryPagesShowTheSameNextButtonInsideBothClickAreas)
{
    const Image_t& first = Picture(77);
    const Image_t& second = Picture(78);
    ASSERT_EQ(first.pixels.size(), second.pixels.size());
    ASSERT_EQ(first.width, 800);
    // Both click areas together, in screen pixels.
    const int l = 437 * 800 / 512, t = 220 * 600 / 512, r = 498 * 800 / 512 + 1, b = 277 * 600 / 512 + 1;
    int differ = 0, redOutside = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 800u + static_cast<std::size_t>(x);
            for (int shift : {24, 16, 8})
                differ += std::abs(static_cast<int>((first.pixels[i] >> shift) & 0xFF) -
                                   static_cast<int>((second.pixels[i] >> shift) & 0xFF)) > 8;
            // The button's red seal: none of it outside the shared part.
            // (Its edge's softened pixels may reach into the pixel beside.)
            const bool shared = (x + 1) * 512 >= 440 * 800 && x * 512 < 494 * 800 + 512 && (y + 1) * 512 >= 244 * 600 &&
                                y * 512 < 276 * 600 + 512;
            const int red = static_cast<int>(first.pixels[i] >> 24), green = static_cast<int>((first.pixels[i] >> 16) & 0xFF);
            redOutside += !shared && red > green + 60;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(redOutside, 0);
}

// The journey's GOAL label (67.2 x 34.2 on the screen, from x 588.3) keeps 12 pixels clear of the
// gold line that frames the well of the story board at its right side.
TEST(StagedPictures, TheGoalLabelKeepsClearOfTheWellsFrame)
{
    const Image_t& background = Picture(11);
    const Image_t& label = Picture(39);
    ASSERT_EQ(background.width, 800);
    ASSERT_GT(label.width, 0);
    // The frame's gold: the rightmost bright column left of the label, on the label's middle row.
    int frame = -1;
    for (int x = 560; x < 600; ++x) {
        const std::uint32_t p = background.pixels[211u * 800u + static_cast<std::size_t>(x)];
        if ((p >> 24) > 150 && ((p >> 16) & 0xFF) > 100)
            frame = x;
    }
    ASSERT_GE(frame, 580) << "the frame's gold line";
    const double clear = frame + 1 + 12 - 588.3;
    EXPECT_LT(Measure(label, 67.2, 34.2, 0, 0, clear, 34.2).meanAlpha, 0.005);
}

// The trophy holder (512 x 512 from screen x 144, y 22) shows the 27 grooves (70 x 70) at the points
// the journey map places them: no socket lies over a shelf board.
TEST(StagedPictures, NoTrophySocketCoversAShelfOfTheHolder)
{
    const Image_t& holder = Picture(133);
    ASSERT_EQ(holder.width, 512);
    // Slot points: x right of the screen's centre, y above it.
    const int slots[27][2] = {{134, -65}, {-123, 64}, {-123, -64}, {-187, 65}, {-59, 64},  {6, 64},   {-157, 128},
                              {70, 64},   {-93, 128}, {37, 128},   {-58, -64}, {6, -64},   {-122, 0}, {135, 64},
                              {198, 64},  {100, 128}, {198, -65},  {164, 128}, {70, 0},    {-187, 1}, {-58, 0},
                              {-187, -64}, {134, 0},  {70, -64},   {6, -1},    {-28, 128}, {198, -1}};
    for (int s = 0; s < 27; ++s) {
        const Image_t& groove = Picture(79 + s);
        ASSERT_GT(groove.width, 0);
        const double k = 70.0 / groove.width;
        const double left = 400 + slots[s][0] - 35 - 144, top = 300 - slots[s][1] - 35 - 22;
        int onShelf = 0;
        for (int y = 0; y < groove.height; ++y)
            for (int x = 0; x < groove.width; ++x) {
                if ((groove.pixels[static_cast<std::size_t>(y * groove.width + x)] & 0xFF) < 26)
                    continue;
                const int hx = static_cast<int>(left + (x + 0.5) * k), hy = static_cast<int>(top + (y + 0.5) * k);
                const std::uint32_t p = holder.pixels[static_cast<std::size_t>(hy * 512 + hx)];
                // The velvet behind the grooves is blue; the shelves are brown and gold.
                onShelf += static_cast<int>(p >> 24) > static_cast<int>((p >> 8) & 0xFF) + 16;
            }
        EXPECT_EQ(onShelf, 0) << "groove " << 79 + s;
    }
}

} // namespace
