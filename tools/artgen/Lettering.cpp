/*
 * Sets text through cairo's toy font API. SelectFont applies a Font_t; TextWidth and CapHeight
 * measure; TextPath adds centred glyph outlines to the path; and DrawLettering stacks a shadow,
 * outline, gradient fill and bevel from those outlines. With non-zero spacing the text is laid out
 * letter by letter, and TextWidth and TextPath add the same advance plus spacing so centring stays
 * exact. The measuring functions change the font only inside save and restore, leaving the
 * caller's font as it was.
 */
#include "tools/artgen/Lettering.h"

#include "tools/artgen/Draw.h"

#include <string>

namespace artgen {

namespace {

void SelectFont(cairo_t* cr, const Font_t& font)
{
    cairo_select_font_face(cr, font.family, CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size);
}

double Advance(cairo_t* cr, const std::string& ch)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, ch.c_str(), &e);
    return e.x_advance;
}

} // namespace

double TextWidth(cairo_t* cr, const char* text, const Font_t& font)
{
    cairo_save(cr);
    SelectFont(cr, font);
    const std::string s = text;
    double w = 0;
    if (font.spacing == 0) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        w = e.x_advance;
    } else {
        for (std::size_t i = 0; i < s.size(); ++i)
            w += Advance(cr, s.substr(i, 1)) + (i + 1 < s.size() ? font.spacing : 0);
    }
    cairo_restore(cr);
    return w;
}

double CapHeight(cairo_t* cr, const Font_t& font)
{
    cairo_save(cr);
    SelectFont(cr, font);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "H", &e);
    cairo_restore(cr);
    // y_bearing is negative for glyphs above the baseline, so its negation is the height of "H".
    return -e.y_bearing;
}

void TextPath(cairo_t* cr, const char* text, const Font_t& font, double cx, double baseline)
{
    const double w = TextWidth(cr, text, font);
    cairo_save(cr);
    SelectFont(cr, font);
    const std::string s = text;
    // Starting at cx - w / 2 centres the text, since w was measured with the same font and
    // spacing.
    double x = cx - w / 2;
    if (font.spacing == 0) {
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, text);
    } else {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const std::string ch = s.substr(i, 1);
            cairo_move_to(cr, x, baseline);
            cairo_text_path(cr, ch.c_str());
            x += Advance(cr, ch) + font.spacing;
        }
    }
    cairo_restore(cr);
}

double FitFontSize(cairo_t* cr, const char* text, Font_t font, double maxWidth, double maxCapHeight)
{
    // The text is measured at size 100 and the size is scaled by the tighter of the two limits.
    // For a width of 500 and cap 72 at size 100, with limits 600 and 100, k is min(1.2, 1.389) and
    // the size is 120. Empty text (width 0) is limited by cap height alone.
    font.size = 100;
    const double w = TextWidth(cr, text, font);
    const double h = CapHeight(cr, font);
    double k = 1.0;
    if (w > 0)
        k = maxWidth / w;
    if (h > 0 && maxCapHeight / h < k)
        k = maxCapHeight / h;
    return 100 * k;
}

LetterStyle_t GoldLetters()
{
    // Fields in order: top, bottom, outline, outlineWidth, shadowAlpha, shadowOffset, bevel.
    return {Hex(0xfff1b0), Hex(0xd8901c), Hex(0x3a2206), 2.0, 0.65, 2.0, 0.45};
}

LetterStyle_t InkLetters()
{
    // No outline or bevel, and a faint, close shadow.
    return {Hex(0x4a2f1c), Hex(0x24150b), Hex(0xf7ecd2), 0.0, 0.25, 1.0, 0.0};
}

void DrawLettering(cairo_t* cr, const char* text, const Font_t& font, double cx, double baseline,
                   const LetterStyle_t& style)
{
    const double cap = CapHeight(cr, font);
    if (style.shadowAlpha > 0) {
        // The shadow's shape is the text stroked at the outline's width and then filled, so it
        // matches the outlined letters; its blur grows with size as 0.08 × size + 2.
        SoftShadow(cr, [&](cairo_t* m) {
            TextPath(m, text, font, cx, baseline);
            cairo_set_line_width(m, style.outlineWidth * 2);
            cairo_stroke_preserve(m);
            cairo_fill(m);
        }, style.shadowOffset, style.shadowOffset, font.size * 0.08 + 2, {0, 0, 0}, style.shadowAlpha);
    }
    cairo_save(cr);
    cairo_new_path(cr);
    TextPath(cr, text, font, cx, baseline);
    if (style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The width is doubled because the fill drawn next covers the stroke's inner half, leaving
        // outlineWidth outside the glyphs.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        SetColour(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    // The gradient spans from the cap line to the baseline.
    Pattern_t fill = Linear(0, baseline - cap, 0, baseline,
                            {{0.0, style.top}, {0.55, Mix(style.top, style.bottom, 0.6)}, {1.0, style.bottom}});
    FillPattern(cr, fill);
    if (style.bevel > 0) {
        // A thin light edge on the upper side of each stroke.
        cairo_push_group(cr);
        TextPath(cr, text, font, cx, baseline);
        cairo_set_source_rgba(cr, 1, 1, 1, style.bevel);
        cairo_fill(cr);
        TextPath(cr, text, font, cx, baseline + std::max(1.0, font.size * 0.035));
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

} // namespace artgen
