/*
 * Renders PNG preview sheets. Each game screen is rebuilt at 800 x 600 from the generated
 * pictures, placed where the game places them, and a contact sheet shows every kind. Pictures_t
 * draws a kind on first request and keeps its cairo surface, and WriteSheets shares one instance
 * across all sheets, so no picture is drawn twice. Put stretches a picture over a screen
 * rectangle, Window reveals part of a full-screen picture, and Guide outlines areas. The guide
 * variants of the menu, map and trophies screens repeat the plain screen with those outlines
 * added.
 */
#include "tools/artgen/Sheets.h"

#include "tools/artgen/ArtPlan.h"
#include "tools/artgen/BoardLayout.h"
#include "tools/artgen/Canvas.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/MapTracks.h"
#include "tools/artgen/PictureSet.h"

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace artgen {

namespace {

// Pictures drawn once and kept as cairo surfaces.
class Pictures_t {
public:
    ~Pictures_t()
    {
        // Surfaces belong to the cache and are released only here.
        for (auto& [kind, s] : m_surfaces)
            cairo_surface_destroy(s);
    }
    cairo_surface_t* Get(int kind)
    {
        auto it = m_surfaces.find(kind);
        if (it != m_surfaces.end())
            return it->second;
        // Drawn on first request; DrawPicture throws for font kinds and kinds out of range, so
        // those must not be requested.
        cairo_surface_t* s = SurfaceFromPicture(DrawPicture(kind));
        m_surfaces[kind] = s;
        return s;
    }

private:
    std::map<int, cairo_surface_t*> m_surfaces;
};

// Draws a picture stretched over the screen rectangle, as the game stretches it over its quad.
void Put(cairo_t* cr, Pictures_t& pics, int kind, double l, double t, double r, double b, double alpha = 1.0)
{
    cairo_surface_t* s = pics.Get(kind);
    // Scaling by target size over picture size maps the whole picture onto the rectangle whatever
    // its own size, stretching it if the proportions differ.
    const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_save(cr);
    cairo_translate(cr, l, t);
    cairo_scale(cr, (r - l) / w, (b - t) / h);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter is set after set_source_surface because that call creates the source pattern it
    // applies to.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void PutCentred(cairo_t* cr, Pictures_t& pics, int kind, double cx, double cy, double w, double h, double alpha = 1.0)
{
    Put(cr, pics, kind, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, alpha);
}

// Shows the part of a full-screen picture that lies under a screen rectangle, where it lies.
void Window(cairo_t* cr, Pictures_t& pics, int kind, double l, double t, double r, double b)
{
    cairo_save(cr);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_clip(cr);
    // The whole picture is painted over the full screen, and the clip leaves only the part under
    // the rectangle, so it lines up with the same picture beneath.
    Put(cr, pics, kind, 0, 0, 800, 600);
    cairo_restore(cr);
}

// Design units (a 512 square over the screen) to screen pixels.
double DX(double x) { return x * 800.0 / 512.0; }
double DY(double y) { return y * 600.0 / 512.0; }

void Guide(cairo_t* cr, double l, double t, double r, double b)
{
    cairo_save(cr);
    cairo_new_path(cr);
    // Inset by half a pixel so the 1 pixel dashed line falls on whole pixels just inside the
    // rectangle.
    cairo_rectangle(cr, l + 0.5, t + 0.5, r - l - 1, b - t - 1);
    const double dash[] = {4, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.2, 1.0, 1.0, 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb_t colour, const char* family,
          bool alignRight = false, bool centre = false)
{
    cairo_save(cr);
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // x is the left end, the right end when alignRight is set (which wins over centre), or the
    // middle when centre is set; y is the baseline. Width comes from x_advance.
    double px = x;
    if (alignRight)
        px = x - e.x_advance;
    else if (centre)
        px = x - e.x_advance / 2;
    cairo_move_to(cr, px, y);
    SetColour(cr, colour);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

class Screen_t {
public:
    Screen_t() : m_canvas(800, 600) {}
    cairo_t* Cr() { return m_canvas.Cr(); }
    void Save(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        // Creates the parent folders first; a failed write throws.
        if (cairo_surface_write_to_png(m_canvas.Surface(), path.string().c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + path.string());
    }

private:
    Canvas_t m_canvas;
};

// The main menu: the lid and its captions at their places; the click areas as guides.
void Menu(Pictures_t& pics, const std::filesystem::path& folder)
{
    struct Caption_t {
        int kind;
        double x, y, a, b;
    };
    // Each entry holds a kind, a centre offset with y up, and sizes as fractions of the screen
    // width and height.
    const Caption_t captions[] = {{30, 0, 208, 0.508, 0.084},  {31, -92, 49, 0.332, 0.107}, {32, 92, 49, 0.332, 0.107},
                                  {33, -64, -37, 0.215, 0.068}, {34, 64, -37, 0.215, 0.068}, {35, 0, -113, 0.215, 0.068},
                                  {36, 0, -231, 0.209, 0.139}};
    for (bool guides : {false, true}) {
        Screen_t screen;
        cairo_t* cr = screen.Cr();
        Put(cr, pics, 9, 0, 0, 800, 600);
        for (const Caption_t& c : captions) {
            // Converts the offset to pixels with y flipped. Caption 31 at (-92, 49) lands at cx =
            // 400 - 143.75 = 256.25 and cy = 300 - 57.42 ≈ 242.58, and is drawn 265.6 x 64.2
            // pixels.
            const double cx = 400 + c.x * 4 / 3 * 100 / 256 * 3, cy = 300 - c.y * 100 / 256 * 3;
            PutCentred(cr, pics, c.kind, cx, cy, 2 * 400 * c.a, 2 * 300 * c.b);
        }
        if (guides) {
            // Click areas in design units, mapped to pixels by DX and DY: the first spans x 125 to
            // 393.75 and y about 213.3 to 271.9.
            const double areas[][4] = {{80, 182, 252, 232}, {264, 182, 436, 232}, {202, 354, 313, 385},
                                       {204, 454, 308, 512}, {138, 278, 249, 309}, {266, 278, 377, 309}};
            for (const auto& a : areas)
                Guide(cr, DX(a[0]), DY(a[1]), DX(a[2]), DY(a[3]));
        }
        screen.Save(folder / (guides ? "menu-guides.png" : "menu.png"));
    }
}

void Board(Pictures_t& pics, const std::filesystem::path& folder, bool story)
{
    using namespace board;
    Screen_t screen;
    cairo_t* cr = screen.Cr();
    // Kind 11 is drawn for the story board and 10 otherwise; Window redraws the bands from the
    // same picture.
    const int back = story ? 11 : 10;
    Put(cr, pics, back, 0, 0, 800, 600);
    // Behind the stones: an alarm on the left outer column, labels and side pictures.
    PutCentred(cr, pics, 21, kTrackX[0], 300, 50, 600, 0.8);
    if (!story) {
        Put(cr, pics, 40, kSideLeft.left, kSideLeft.top, kSideLeft.right, kSideLeft.bottom);
        Put(cr, pics, 41, kSideRight.left, kSideRight.top, kSideRight.right, kSideRight.bottom);
    }
    Put(cr, pics, 37, kLevelLabel.left, kLevelLabel.top, kLevelLabel.right, kLevelLabel.bottom);
    Put(cr, pics, 38, kScoreLabel.left, kScoreLabel.top, kScoreLabel.right, kScoreLabel.bottom);
    if (story)
        Put(cr, pics, 39, kGoalLabel.left, kGoalLabel.top, kGoalLabel.right, kGoalLabel.bottom);
    // Stones, bottom first; the top one of the middle column is still falling in from the band.
    const std::vector<std::vector<int>> stacks = {{2, 2, 4, 0, 3, 1, 7}, {1, 3, 3, 5}, {4, 0, 2, 2, 1, 3, 0, 4, 6, 2, 3},
                                                  {0, 8, 4}, {3, 1, 1, 2, 0, 4, 2, 3}};
    for (std::size_t c = 0; c < stacks.size(); ++c)
        for (std::size_t i = 0; i < stacks[c].size(); ++i)
            PutCentred(cr, pics, stacks[c][i], kTrackX[c], kRestY - 30.0 * static_cast<double>(i), 30, 30);
    // The falling stone of the middle column sits at y 28, inside the top band, so the band
    // redrawn next partly covers it.
    PutCentred(cr, pics, 4, kTrackX[2], 28, 30, 30);
    // The bands drawn again over the stones, the lamps, the title and the numbers.
    Window(cr, pics, back, 228.9, 0, 571.1, 38.67);
    Window(cr, pics, back, 228.9, 561.3, 571.1, 600);
    for (std::size_t k = 0; k < kLampX.size(); ++k)
        PutCentred(cr, pics, k == 1 ? 13 : 12, kLampX[k], kLampY, 100, 75);
    Put(cr, pics, 28, kLogo.left, kLogo.top, kLogo.right, kLogo.bottom);
    PutCentred(cr, pics, 26, kTrackX[4] + 4, kRestY - 60 - 5, 60, 60);
    const Rgb_t gold = Hex(0xffcc4d);
    // Leading spaces pad the number to a fixed width in the mono font, which right alignment keeps
    // in place; baselines sit 9 pixels below the stored y.
    Text(cr, "   123450", kScoreRight, kScoreY + 9, 24, gold, "DejaVu Sans Mono", true);
    Text(cr, "3", kLevelX, kLevelY + 9, 24, gold, "DejaVu Sans Mono", false, true);
    if (story) {
        Text(cr, "    6300", kScoreRight, kTargetY + 9, 24, gold, "DejaVu Sans Mono", true);
        // Every groove slot gets its groove picture 94 + s. Only the first two hold trophies,
        // kinds 121 and 122, and kind 123 shows at the current trophy place.
        for (std::size_t s = 0; s < kGrooveSlots.size(); ++s) {
            PutCentred(cr, pics, 94 + static_cast<int>(s), kGrooveSlots[s][0], kGrooveSlots[s][1], 70, 70);
            if (s < 2)
                PutCentred(cr, pics, 121 + static_cast<int>(s), kGrooveSlots[s][0], kGrooveSlots[s][1], 64, 64);
        }
        PutCentred(cr, pics, 123, kCurrentTrophy[0], kCurrentTrophy[1], 64, 64);
    }
    // A points text rising from a collected run.
    Text(cr, "+27", kTrackX[3], 420, 26, Hex(0xffff96), "DejaVu Sans");
    screen.Save(folder / (story ? "board-story.png" : "board.png"));
}

void MapScenery(cairo_t* cr, Pictures_t& pics, int stage)
{
    // Stages are cumulative: stage n shows everything of the lower stages plus its own.
    if (stage >= 1) {
        Put(cr, pics, 48, 615, 289, 647, 321);
        Put(cr, pics, 49, 571, 374, 699, 438);
    }
    if (stage >= 2)
        Put(cr, pics, 51, 23, 88, 278, 344);
    if (stage >= 3)
        Put(cr, pics, 55, 378, 175, 506, 303);
    if (stage >= 4) {
        // The fish at the top of its leap, level, and the water window redrawn over the lake.
        Put(cr, pics, 63, 89 - 32, 150 - 16, 89 + 32, 150 + 16);
        // The stage's own background (42 + stage) is copied back over the lake rectangle, and then
        // the splash is drawn on top.
        Window(cr, pics, 42 + stage, 36.4, 243.8, 141.9, 314.1);
        Put(cr, pics, 50, 74, 217, 150, 255);
    }
    if (stage >= 5) {
        Put(cr, pics, 64, 650, 193, 682, 225);
        Put(cr, pics, 68, 629, 149, 693, 181);
    }
}

void MapButtons(cairo_t* cr, Pictures_t& pics, bool complete)
{
    Put(cr, pics, 71, 616, 543, 762, 580);
    Put(cr, pics, 73, 616, 499, 762, 536);
    Put(cr, pics, 74, 616, 455, 762, 492);
    if (complete)
        PutCentred(cr, pics, 75, 401.6, 298.8, 256, 256);
    else
        Put(cr, pics, 72, -14, 376, 242, 632);
}

void TrackPoints(cairo_t* cr, Pictures_t& pics, int reachedTrack, int reachedPoint)
{
    const std::vector<Track_t>& tracks = JourneyTracks();
    for (std::size_t t = 0; t < tracks.size(); ++t)
        for (std::size_t i = 0; i < tracks[t].size(); ++i) {
            const TrackPoint_t& p = tracks[t][i];
            // Orders points as track * 100 + point, with tracks counted from 1, so a point counts
            // as reached when it comes at or before (reachedTrack, reachedPoint). With (5, 2),
            // every point of tracks 1 to 4 and points 0 to 2 of track 5 use kind 69, and the rest
            // use kind 70. The order holds while each track has fewer than 100 points.
            const int index = static_cast<int>(t + 1) * 100 + static_cast<int>(i);
            const int kind = index <= reachedTrack * 100 + reachedPoint ? 69 : 70;
            // Each point's size scales a 128 pixel square.
            PutCentred(cr, pics, kind, p.x, p.y, 128 * p.size, 128 * p.size);
        }
}

void Map(Pictures_t& pics, const std::filesystem::path& folder)
{
    for (bool guides : {false, true}) {
        Screen_t screen;
        cairo_t* cr = screen.Cr();
        Put(cr, pics, 47, 0, 0, 800, 600);
        MapScenery(cr, pics, 5);
        TrackPoints(cr, pics, 5, 2);
        MapButtons(cr, pics, false);
        if (guides) {
            for (const ScreenRect_t& r : MapKeepClear())
                Guide(cr, r.left, r.top, r.right, r.bottom);
            // Also outlines the lake rectangle that MapScenery redraws.
            Guide(cr, 36.4, 243.8, 141.9, 314.1);
        }
        screen.Save(folder / (guides ? "map-guides.png" : "map.png"));
    }
    // The six stages side by side, each with the journey up to the track it belongs to.
    Canvas_t sheet(3 * 400, 2 * 300);
    for (int stage = 0; stage < 6; ++stage) {
        Screen_t screen;
        cairo_t* cr = screen.Cr();
        Put(cr, pics, 42 + stage, 0, 0, 800, 600);
        MapScenery(cr, pics, stage);
        // Each stage shows the journey through point 1 of track stage + 1; the last, complete
        // stage stops at point 0 of track 6.
        TrackPoints(cr, pics, stage + 1, stage == 5 ? 0 : 1);
        MapButtons(cr, pics, stage == 5);
        cairo_t* s = sheet.Cr();
        cairo_save(s);
        cairo_translate(s, (stage % 3) * 400.0, (stage / 3) * 300.0);
        cairo_scale(s, 0.5, 0.5);
        // The screen's surface is painted through the sheet's translation and scale.
        cairo_set_source_surface(s, cairo_get_target(cr), 0, 0);
        cairo_paint(s);
        cairo_restore(s);
    }
    std::filesystem::create_directories(folder);
    cairo_surface_write_to_png(sheet.Surface(), (folder / "map-stages.png").string().c_str());
}

void Trophies(Pictures_t& pics, const std::filesystem::path& folder)
{
    // Slot places in pixels from the screen centre, y up (the raised values).
    const int slots[27][2] = {{134, -65}, {-123, 64}, {-123, -64}, {-187, 65}, {-59, 64},  {6, 64},    {-157, 128},
                              {70, 64},   {-93, 128}, {37, 128},   {-58, -64}, {6, -64},   {-122, 0},  {135, 64},
                              {198, 64},  {100, 128}, {198, -65},  {164, 128}, {70, 0},    {-187, 1},  {-58, 0},
                              {-187, -64}, {134, 0},  {70, -64},   {6, -1},    {-28, 128}, {198, -1}};
    for (bool guides : {false, true}) {
        Screen_t screen;
        cairo_t* cr = screen.Cr();
        Put(cr, pics, 44, 0, 0, 800, 600);
        MapScenery(cr, pics, 2);
        TrackPoints(cr, pics, 3, 2);
        MapButtons(cr, pics, false);
        // The holder covers a 512 pixel square from (144, 22).
        Put(cr, pics, 133, 144, 22, 656, 534);
        for (int s = 0; s < 27; ++s) {
            // Slot 0 at (134, -65) lands at (534, 365). The 27 slots take groove kinds 79 to 105,
            // and the first 12 also hold trophies 106 to 117.
            const double x = 400 + slots[s][0], y = 300 - slots[s][1];
            PutCentred(cr, pics, 79 + s, x, y, 70, 70);
            if (s < 12)
                PutCentred(cr, pics, 106 + s, x, y, 64, 64);
        }
        if (guides)
            Guide(cr, 158, 401, 219, 456);
        screen.Save(folder / (guides ? "trophies-guides.png" : "trophies.png"));
    }
}

void Dialogs(Pictures_t& pics, const std::filesystem::path& folder)
{
    const Rgb_t gold = Hex(0xffcc4d);
    {
        // A question over the board and the score board.
        Screen_t screen;
        cairo_t* cr = screen.Cr();
        Put(cr, pics, 10, 0, 0, 800, 600);
        PutCentred(cr, pics, 23, 400, 300, 440, 180);
        Text(cr, "Do you really want to quit?", 400, 280, 22, gold, "Comic Neue", false, true);
        PutCentred(cr, pics, 25, 336, 340, 90, 34);
        PutCentred(cr, pics, 25, 464, 340, 90, 34);
        Text(cr, "Yes", 336, 348, 20, gold, "Comic Neue", false, true);
        Text(cr, "No", 464, 348, 20, Hex(0xffffff), "Comic Neue", false, true);
        screen.Save(folder / "question.png");
    }
    {
        Screen_t screen;
        cairo_t* cr = screen.Cr();
        Put(cr, pics, 10, 0, 0, 800, 600);
        PutCentred(cr, pics, 24, 400, 300, 249, 498);
        Text(cr, "Quick Play", 400, 171 + 8, 24, gold, "DejaVu Sans Mono", false, true);
        for (int n = 0; n < 10; ++n) {
            char line[64];
            // Rows 1 to 6 show a name padded to 12 columns and a score right-aligned in 6,
            // starting at 9000 and falling by 1100, so row 6 shows 3500. Rows 7 to 10 show only
            // their number.
            std::snprintf(line, sizeof line, "%2d %-12s%6d", n + 1, n < 6 ? "Tamsin" : "", n < 6 ? 9000 - n * 1100 : 0);
            Text(cr, n < 6 ? line : std::to_string(n + 1), 293, 192 + 32 * n + 18, 21, gold, "DejaVu Sans Mono");
        }
        PutCentred(cr, pics, 25, 400, 402, 200, 30);
        Text(cr, "Press <Enter> to try again!", 400, 529 + 6, 16, gold, "DejaVu Sans Mono", false, true);
        screen.Save(folder / "scores.png");
    }
    {
        // Help panel (736 x 552) and options (400 x 300) over the menu.
        Screen_t screen;
        cairo_t* cr = screen.Cr();
        Put(cr, pics, 9, 0, 0, 800, 600);
        PutCentred(cr, pics, 23, 400, 300, 736, 552);
        // Both panels use frame picture 23: the help size first, then the options size over it.
        PutCentred(cr, pics, 23, 400, 300, 400, 300);
        Text(cr, "Options", 400, 190, 22, gold, "Comic Neue", false, true);
        screen.Save(folder / "panels.png");
    }
}

// The game's texts are Windows-1252; cairo takes UTF-8.
std::string Utf8(const std::string& text)
{
    // Bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1, so each is looked up in this
    // table, one UTF-8 string per byte.
    static const char* const kHigh[32] = {"\u20ac", "?", "\u201a", "\u0192", "\u201e", "\u2026", "\u2020", "\u2021",
                                          "\u02c6", "\u2030", "\u0160", "\u2039", "\u0152", "?", "\u017d", "?",
                                          "?", "\u2018", "\u2019", "\u201c", "\u201d", "\u2022", "\u2013", "\u2014",
                                          "\u02dc", "\u2122", "\u0161", "\u203a", "\u0153", "?", "\u017e", "\u0178"};
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0xA0) {
            out += kHigh[c - 0x80];
        } else {
            // Bytes from 0xA0 up equal their Unicode code points, so they become two-byte UTF-8:
            // 0xE9 gives 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::filesystem::path& file)
{
    // Binary mode leaves carriage returns in place, and the loop strips a trailing one so CRLF
    // files give clean lines. A missing file yields no lines.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(Utf8(line));
    }
    return lines;
}

void Story(Pictures_t& pics, const std::filesystem::path& folder, const std::filesystem::path& stage)
{
    for (int page = 0; page < 2; ++page) {
        Screen_t screen;
        cairo_t* cr = screen.Cr();
        Put(cr, pics, 77 + page, 0, 0, 800, 600);
        const std::vector<std::string> lines = Lines(stage / (page == 0 ? "History1.txt" : "History2.txt"));
        for (std::size_t i = 0; i < lines.size(); ++i)
            Text(cr, lines[i], 0, 24.0 * static_cast<double>(i) + 17, 20, {0, 0, 0}, "Comic Neue");
        if (page == 0)
            Guide(cr, DX(440), DY(220), DX(498), DY(277));
        else
            Guide(cr, DX(437), DY(244), DX(494), DY(276));
        screen.Save(folder / (page == 0 ? "story-1.png" : "story-2.png"));
    }
    // The tutorial's pointer figure over the tutorial board, at its first column's place.
    Screen_t screen;
    cairo_t* cr = screen.Cr();
    Put(cr, pics, 10, 0, 0, 800, 600);
    // The pointer figure fills a 320 pixel square.
    Put(cr, pics, 76, 44, 256, 364, 576);
    const Rgb_t gold = Hex(0xffcc4d);
    const char* lines[4] = {"Press the first column key", "to move its bottom stone", "into the centre column.",
                            "Three alike score!"};
    for (int k = 0; k < 4; ++k)
        Text(cr, lines[k], 204, 396 + 30 * k + 11, 13, gold, "DejaVu Sans Mono", false, true);
    screen.Save(folder / "tutorial.png");
}

void ContactSheet(Pictures_t& pics, const std::filesystem::path& folder)
{
    constexpr int kCell = 128, kColumns = 12, kLabel = 26;
    // Rounds up so a partial last row still gets room; 134 kinds would give 12 rows.
    const int rows = (kKindCount + kColumns - 1) / kColumns;
    Canvas_t sheet(kColumns * kCell, rows * (kCell + kLabel));
    cairo_t* cr = sheet.Cr();
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    for (const PlannedPicture_t& p : ArtPlan()) {
        // Each cell is placed by the plan entry's kind, and is 128 pixels square plus a 26 pixel
        // label strip.
        const int col = p.kind % kColumns, row = p.kind / kColumns;
        const double x = col * kCell, y = row * (kCell + kLabel);
        // Checkerboard under each picture shows its transparency.
        for (int j = 0; j < kCell / 16; ++j)
            for (int i = 0; i < kCell / 16; ++i) {
                cairo_rectangle(cr, x + i * 16, y + j * 16, 16, 16);
                const double v = (i + j) % 2 ? 0.42 : 0.32;
                cairo_set_source_rgb(cr, v, v, v);
                cairo_fill(cr);
            }
        // Font glyph kinds get a cell and a label but no picture, since DrawPicture refuses them.
        if (!IsFontPicture(p)) {
            // Fits the picture in a 120 pixel box and keeps its proportions. An 800 x 600 picture
            // gets k = 0.15, becomes 120 x 90, and is centred 4 pixels in from the sides and 19
            // from the top.
            const double k = std::min(double(kCell - 8) / p.width, double(kCell - 8) / p.height);
            const double w = p.width * k, h = p.height * k;
            Put(cr, pics, p.kind, x + (kCell - w) / 2, y + (kCell - h) / 2, x + (kCell + w) / 2, y + (kCell + h) / 2);
        }
        std::string name = std::to_string(p.kind) + " " + p.name;
        // Names longer than 22 characters are cut to 21 plus a tilde, 22 in all.
        if (name.size() > 22)
            name = name.substr(0, 21) + "~";
        Text(cr, name, x + 3, y + kCell + 11, 9.5, {0.9, 0.9, 0.9}, "DejaVu Sans");
        Text(cr, std::to_string(p.width) + "x" + std::to_string(p.height) + (p.alpha ? " alpha" : " opaque"), x + 3,
             y + kCell + 22, 9, {0.6, 0.7, 0.8}, "DejaVu Sans");
    }
    std::filesystem::create_directories(folder);
    cairo_surface_write_to_png(sheet.Surface(), (folder / "contact-sheet.png").string().c_str());
}

} // namespace

void WriteSheets(const std::filesystem::path& folder, const std::filesystem::path& stage)
{
    // One cache serves every sheet; the contact sheet goes first and draws every non-font kind in
    // the plan.
    Pictures_t pics;
    ContactSheet(pics, folder);
    Menu(pics, folder);
    Board(pics, folder, false);
    Board(pics, folder, true);
    Map(pics, folder);
    Trophies(pics, folder);
    Dialogs(pics, folder);
    Story(pics, folder, stage);
}

} // namespace artgen
