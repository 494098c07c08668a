/*
 * Turns an element kind into its picture. It checks the kind, makes a canvas of the size ArtPlan
 * gives, hands it to the painter for that kind's group and converts the result. Font glyph kinds
 * and kinds outside 0 to kKindCount are refused with std::out_of_range, so callers must filter
 * them out.
 */
#include "tools/artgen/PictureSet.h"

#include "tools/artgen/ArtPlan.h"
#include "tools/artgen/BoardArt.h"
#include "tools/artgen/DialogArt.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Landscape.h"
#include "tools/artgen/MapArt.h"
#include "tools/artgen/StoryArt.h"
#include "tools/artgen/TrophyArt.h"
#include "tools/artgen/MenuArt.h"

#include <stdexcept>
#include <string>

namespace artgen {

Picture_t DrawPicture(int kind)
{
    // The range test comes first, so ArtPlan is indexed only for kinds in range.
    if (kind < 0 || kind >= kKindCount || IsFontPicture(ArtPlan()[static_cast<std::size_t>(kind)]))
        throw std::out_of_range("no picture is drawn for kind " + std::to_string(kind));
    const PlannedPicture_t& plan = ArtPlan()[static_cast<std::size_t>(kind)];
    Canvas_t canvas(plan.width, plan.height);
    // The branches test disjoint kind ranges, so their order does not change the result. Grouped
    // painters get the index within their group: kind 44 gives landscape 2, and kind 16 gives
    // blast 2. Stones receive the kind itself, and menu captions receive 31 to 36 unchanged.
    if (kind <= 8 || kind == 19 || kind == 20)
        PaintStone(canvas, kind);
    else if (kind >= 14 && kind <= 18)
        PaintBlast(canvas, kind - 14);
    else if (kind == 21)
        PaintAlarm(canvas);
    else if (kind == 26)
        PaintFlare(canvas);
    else if (kind == 27)
        PaintBonus(canvas);
    else if (kind == 29)
        PaintCursor(canvas);
    else if (kind == 10 || kind == 11)
        PaintBoardBackground(canvas, kind == 11);
    else if (kind == 12 || kind == 13)
        PaintKeyLamp(canvas, kind == 13);
    else if (kind == 28)
        PaintBoardLogo(canvas);
    else if (kind == 37)
        PaintBoardLabel(canvas, "LEVEL");
    else if (kind == 38)
        PaintBoardLabel(canvas, "SCORE");
    else if (kind == 39)
        PaintBoardLabel(canvas, "GOAL");
    else if (kind == 40 || kind == 41)
        PaintSidePicture(canvas, kind == 41);
    else if (kind == 9)
        PaintLid(canvas);
    else if (kind == 22)
        PaintLidEdge(canvas);
    else if (kind == 30)
        PaintMenuTitle(canvas);
    else if (kind >= 31 && kind <= 36)
        PaintMenuCaption(canvas, kind);
    else if (kind == 23)
        PaintFrame(canvas);
    else if (kind == 24)
        PaintScoreBoard(canvas);
    else if (kind == 25)
        PaintPlate(canvas);
    else if (kind >= 42 && kind <= 47)
        PaintLandscape(canvas, kind - 42);
    else if (kind == 48)
        PaintDrop(canvas);
    else if (kind == 49 || kind == 50)
        PaintSplash(canvas, kind == 50);
    else if (kind >= 51 && kind <= 54)
        PaintSteam(canvas, kind - 51);
    else if (kind >= 55 && kind <= 62)
        PaintCamel(canvas, kind - 55);
    else if (kind == 63)
        PaintFish(canvas);
    else if (kind >= 64 && kind <= 67)
        PaintFigure(canvas, kind - 64);
    else if (kind == 68)
        PaintGlint(canvas);
    else if (kind == 69 || kind == 70)
        PaintTrackPoint(canvas, kind == 69);
    else if (kind == 71 || kind == 73 || kind == 74)
        PaintMapButton(canvas, kind);
    else if (kind == 72)
        PaintStart(canvas);
    else if (kind == 75)
        PaintJourneyComplete(canvas);
    else if (kind >= 79 && kind <= 105)
        PaintGroove(canvas, kind - 79);
    else if (kind >= 106 && kind <= 132)
        PaintTrophy(canvas, kind - 106);
    else if (kind == 133)
        PaintTrophyHolder(canvas);
    else if (kind == 76)
        PaintTutorGuide(canvas);
    else if (kind == 77 || kind == 78)
        PaintStoryPage(canvas, kind - 77);
    // Passes whether the plan marks the picture as having no alpha.
    return canvas.ToPicture(!plan.alpha);
}

} // namespace artgen
