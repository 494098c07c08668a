/*
 * Computes one glyph's fitted placement: its advance is pulled towards the typical one, then it is
 * condensed or given room placed by the kind of mark it is, and tracking is added.
 */
#include "platform/glyphs/GlyphWidthFit.h"

#include <cmath>
#include <string_view>

namespace {

// Marks that close a word stay by the word before them; marks that open one stay by the word after.
constexpr std::u32string_view kClosing = U".,;:!?%)]}\u00BB\u2019\u201D\u203A\u2026";
constexpr std::u32string_view kOpening = U"([{\u00A1\u00AB\u00BF\u2018\u201C\u2039";

} // namespace

GlyphFitPlacement_t FitGlyphWidth(const GlyphWidthFit_t& fit, char32_t ch, double advance, double em)
{
    GlyphFitPlacement_t placement;
    placement.advance = advance;
    // Blanks, and any advance or em that is not positive, come back unchanged; the negated test
    // also catches NaN.
    if (ch == U' ' || ch == U'\u00A0' || !(advance > 0.0) || !(em > 0.0))
        return placement;
    const bool closing = kClosing.find(ch) != std::u32string_view::npos;
    const double typical = fit.typical * em;
    // With typical 0.5 at em 20 (10 px) and keep 0.5: advance 16 gives target 13, so scaleX is
    // 0.8125; advance 6 gives target 8, so room 2 and an ordinary glyph shifts by 1.
    const double target = typical + (closing ? fit.keepClosing : fit.keep) * (advance - typical);
    if (target < advance) {
        placement.scaleX = target / advance;
    } else {
        const double room = target - advance;
        if (closing)
            placement.shift = 0.0;
        else if (kOpening.find(ch) != std::u32string_view::npos)
            placement.shift = room;
        else
            placement.shift = room / 2.0;
    }
    const double tracking = fit.tracking * em;
    // Half the tracking goes before the glyph. Tracking 0.05 at em 20 adds 0.5 to the shift before
    // rounding.
    placement.shift = std::round(placement.shift + tracking / 2.0);
    placement.advance = std::round(target + tracking);
    return placement;
}
