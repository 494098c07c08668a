/*
 * Reads a font's layout from a private profile file and measures text with it. Load takes the
 * texture size, the glyph spacing, the maximum glyph width and a block of 224 texture cells of 16
 * bytes each, one for each character code from 32 upward, and fails if any value is missing or
 * invalid. The texel height of cell 0 sets the line height. PixelsPerTexel scales the viewport
 * height by that line height, and the width methods turn cell widths, less twice the spacing per
 * character, into pixels. The measurements rely on a successful Load, which ensures a line height
 * above zero.
 */
#include "tests/data/FontMetrics.h"

#include "platform/profile/PrivateProfile.h"

#include <cstring>

namespace datatest {

bool FontMetrics_t::Load(const std::string& path)
{
    const int texWidth = PrivateProfileGetInt("font", "TexWidth", 0, path);
    const int texHeight = PrivateProfileGetInt("font", "TexHeight", 0, path);
    const int spacing = PrivateProfileGetInt("font", "Spacing", -1, path);
    double maxW = 0.0;
    // The defaults 0 and -1 make a missing key fail these checks, while a spacing of 0 is allowed.
    if (texWidth <= 0 || texHeight <= 0 || spacing < 0 || !PrivateProfileGetFloat("font", "MaxW", maxW, path))
        return false;
    std::array<unsigned char, 224 * 16> block{};
    if (!PrivateProfileGetStruct("font", "TexCoord", block.data(), block.size(), path))
        return false;
    // Members are written only after every key has been read; a zero line height still makes Load
    // fail after they are written.
    std::memcpy(m_cells.data(), block.data(), block.size());
    m_texWidth = static_cast<unsigned>(texWidth);
    m_texHeight = static_cast<unsigned>(texHeight);
    m_spacing = static_cast<unsigned>(spacing);
    m_maxW = maxW;
    return LineHeightTexels() > 0.0;
}

double FontMetrics_t::LineHeightTexels() const
{
    const Cell_t& blank = m_cells[0];
    // Cell 0 belongs to code 32. Its top and bottom are scaled by the texture height, for example
    // (0.2 - 0.1) * 256 = 25.6 texels.
    return (static_cast<double>(blank.bottom) - blank.top) * m_texHeight;
}

// At scale 1, one line height in texels maps to kViewportHeight pixels.
double FontMetrics_t::PixelsPerTexel(double scale) const { return kViewportHeight * scale / LineHeightTexels(); }

double FontMetrics_t::LineWidth(const std::string& text, double scale) const
{
    const double k = PixelsPerTexel(scale);
    double width = 0.0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Measuring stops at the first newline, and other control characters add no width.
        if (c == '\n')
            break;
        if (c < 32)
            continue;
        // Codes 32 to 255 map to cells 0 to 223.
        const Cell_t& cell = m_cells[c - 32];
        width += k * (static_cast<double>(cell.right) - cell.left) * m_texWidth - k * 2.0 * m_spacing;
    }
    return width;
}

double FontMetrics_t::MonospacedWidth(const std::string& text, double scale) const
{
    const double k = PixelsPerTexel(scale);
    // Every printable character takes the widest cell, m_maxW of the texture width.
    const double cell = m_texWidth * m_maxW;
    double width = 0.0;
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 32)
            width += k * (cell - 2.0 * m_spacing);
    return width;
}

double FontMetrics_t::MonospacedEndX(double x, const std::string& text, double scale) const
{
    const double k = PixelsPerTexel(scale);
    // The result is in viewport units where 2 spans the full width: x plus the text width in those
    // units, less one spacing.
    return x - 2.0 * k * m_spacing / kViewportWidth + 2.0 * MonospacedWidth(text, scale) / kViewportWidth;
}

} // namespace datatest
