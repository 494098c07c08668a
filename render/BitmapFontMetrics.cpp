// The metrics file of a bitmap font: section "font" with the face, the height, the style, the atlas
// size, scale, spacing, mean cell width and the cell table ("TexCoord", 224 cells of four
// little-endian 32-bit floats kept as a hexadecimal block with a checksum).
#include "render/BitmapFont.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/AppFolder.h"
#include "core/ConsoleLog.h"
#include "core/DataFileReport.h"
#include "platform/profile/PrivateProfile.h"

namespace {

constexpr const char* kSection = "font";

using MetricsBlock_t = std::array<uint8_t, kFontMetricsBlockSize>;

MetricsBlock_t CellsToBytes(const std::array<FontCell, kFontCharCount>& cells)
{
    MetricsBlock_t bytes{};
    for (size_t i = 0; i < cells.size(); ++i) {
        const float values[4] = {cells[i].left, cells[i].top, cells[i].right, cells[i].bottom};
        for (size_t k = 0; k < 4; ++k) {
            uint32_t bits;
            std::memcpy(&bits, &values[k], 4);
            for (size_t b = 0; b < 4; ++b)
                bytes[i * 16 + k * 4 + b] = static_cast<uint8_t>(bits >> (8 * b));
        }
    }
    return bytes;
}

std::array<FontCell, kFontCharCount> BytesToCells(const MetricsBlock_t& bytes)
{
    std::array<FontCell, kFontCharCount> cells{};
    for (size_t i = 0; i < cells.size(); ++i) {
        float values[4];
        for (size_t k = 0; k < 4; ++k) {
            uint32_t bits = 0;
            for (size_t b = 0; b < 4; ++b)
                bits |= uint32_t{bytes[i * 16 + k * 4 + b]} << (8 * b);
            std::memcpy(&values[k], &bits, 4);
        }
        cells[i] = FontCell{values[0], values[1], values[2], values[3]};
    }
    return cells;
}

bool InUnitRange(float a, float b)
{
    return std::isfinite(a) && std::isfinite(b) && a >= 0.0f && a <= b && b <= 1.0f;
}

// Whether loaded metrics can describe an atlas: sizes the atlas could have, a margin narrower than the
// atlas, cells inside it, a blank with a height to scale lines by, and finite scales.
bool SoundMetrics(uint32_t height, uint32_t texWidth, uint32_t texHeight, uint32_t spacing, float textScale,
                  float maxW, const std::array<FontCell, kFontCharCount>& cells)
{
    if (height == 0 || height > kFontAtlasMaxSide || texWidth == 0 || texWidth > kFontAtlasMaxSide ||
        texHeight == 0 || texHeight > kFontAtlasMaxSide || spacing >= texWidth)
        return false;
    if (!std::isfinite(textScale) || !std::isfinite(maxW) || maxW < 0.0f || maxW > 1.0f)
        return false;
    for (const FontCell& c : cells) {
        if (!InUnitRange(c.left, c.right) || !InUnitRange(c.top, c.bottom))
            return false;
    }
    const FontCell& blank = cells[0];
    return (blank.bottom - blank.top) * static_cast<float>(texHeight) > 0.0f;
}

} // namespace

std::string BitmapFont::CachePath(const std::string& folder, const char* extension) const
{
    return folder + m_faceName + std::to_string(m_height) + extension;
}

int BitmapFont::LoadMetrics()
{
    return LoadMetrics(CachePath(GetAppFolder(), ".ini"));
}

int BitmapFont::LoadMetrics(const std::string& path)
{
    // Metrics that cannot be used are drawn again (and written anew); each such file is named once.
    if (!ReportDataFileUnopenable(path))
        return 0;
    char name[512];
    PrivateProfileGetString(kSection, "Name", "", name, sizeof name, path);
    if (std::strcmp(name, m_faceName) != 0) {
        ReportDataFile(path, DataFault_e::Damaged, std::string("not the metrics of the font \"") + m_faceName + "\"");
        return 0;
    }

    // Read into copies: damaged metrics count as absent and change nothing.
    auto readInt = [&](const char* key, uint32_t current) {
        return static_cast<uint32_t>(PrivateProfileGetInt(kSection, key, static_cast<int>(current), path));
    };
    // A value a float cannot hold counts as damaged, like the other bad fields.
    bool floatsInRange = true;
    auto readFloat = [&](const char* key, float current) {
        double value = current;
        if (!PrivateProfileGetFloat(kSection, key, value, path))
            return current;
        if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            floatsInRange = false;
            return current;
        }
        return static_cast<float>(value);
    };
    const uint32_t height = readInt("Height", m_height);
    const uint32_t flags = readInt("Flags", m_flags);
    const uint32_t texWidth = readInt("TexWidth", m_texWidth);
    const uint32_t texHeight = readInt("TexHeight", m_texHeight);
    const float textScale = readFloat("TextScale", m_textScale);
    const uint32_t spacing = readInt("Spacing", m_spacing);
    const float maxW = readFloat("MaxW", m_maxW);
    MetricsBlock_t block{};
    const bool cellsRead = PrivateProfileGetStruct(kSection, "TexCoord", block.data(), block.size(), path);
    const std::array<FontCell, kFontCharCount> cells = BytesToCells(block);
    if (!cellsRead || !floatsInRange || !SoundMetrics(height, texWidth, texHeight, spacing, textScale, maxW, cells)) {
        ReportDataFile(path, DataFault_e::Damaged, "metrics missing or out of range");
        return 0;
    }

    m_height = height;
    m_flags = flags;
    m_texWidth = texWidth;
    m_texHeight = texHeight;
    m_textScale = textScale;
    m_spacing = spacing;
    m_maxW = maxW;
    m_texCoords = cells;
    return 1;
}

void BitmapFont::SaveMetrics()
{
    SaveMetrics(CachePath(GetAppFolder(), ".ini"));
}

void BitmapFont::SaveMetrics(const std::string& path)
{
    PrivateProfileWriteString(kSection, "Name", m_faceName, path);
    PrivateProfileWriteInt(kSection, "Height", static_cast<int>(m_height), path);
    PrivateProfileWriteInt(kSection, "Flags", static_cast<int>(m_flags), path);
    PrivateProfileWriteInt(kSection, "TexWidth", static_cast<int>(m_texWidth), path);
    PrivateProfileWriteInt(kSection, "TexHeight", static_cast<int>(m_texHeight), path);
    PrivateProfileWriteFloat(kSection, "TextScale", static_cast<double>(m_textScale), path);
    PrivateProfileWriteInt(kSection, "Spacing", static_cast<int>(m_spacing), path);
    PrivateProfileWriteFloat(kSection, "MaxW", static_cast<double>(m_maxW), path);
    const MetricsBlock_t block = CellsToBytes(m_texCoords);
    PrivateProfileWriteStruct(kSection, "TexCoord", block.data(), block.size(), path);
}
