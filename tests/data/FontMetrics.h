#pragma once
// A bitmap font's metrics file as the game ships it (section "font": atlas size, spacing, mean cell
// width and the 224 cells of the characters 32 to 255), and the widths the game's text drawing
// gives a line at a scale, in pixels of an 800 × 600 viewport.

#include <array>
#include <string>

namespace datatest {

class FontMetrics_t {
public:
    // Reads "<face><height>.ini"; false when the file is missing or incomplete.
    bool Load(const std::string& path);

    // Width of a proportionally drawn line: the sum of its cells' advances.
    double LineWidth(const std::string& text, double scale) const;
    // Width of a monospaced line: every character advances one mean cell.
    double MonospacedWidth(const std::string& text, double scale) const;
    // Where the pen stands after a monospaced line drawn at viewport x, in viewport units (what the
    // help and story pages compare with their shrink limit).
    double MonospacedEndX(double x, const std::string& text, double scale) const;

    static constexpr double kViewportWidth = 800.0;
    static constexpr double kViewportHeight = 600.0;

private:
    struct Cell_t {
        float left, top, right, bottom;
    };
    // Pixels per atlas texel across at a scale.
    double PixelsPerTexel(double scale) const;
    double LineHeightTexels() const;

    unsigned m_texWidth = 0;
    unsigned m_texHeight = 0;
    unsigned m_spacing = 0;
    double m_maxW = 0.0;
    std::array<Cell_t, 224> m_cells{};
};

} // namespace datatest
