/*
 * Builds paths under the staged data folder, reads staged files whole as raw bytes, splits them on
 * CR LF, and scans bytes for ones the bitmap font cannot draw or for a CR or LF outside a CR LF
 * pair.
 */
#include "tests/data/StagedText.h"

#include <fstream>
#include <iterator>

namespace datatest {

std::string StageFolder() { return std::string(VELMORA_STAGE_DIR) + "/"; }

std::string ReadStaged(const std::string& name)
{
    // Binary mode keeps each CR LF pair as two bytes for SplitLines and FirstLoneLineBreak; a
    // missing file leaves the stream failed, so the result is empty.
    std::ifstream in(StageFolder() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        // Bytes after the last CR LF form the last line; "a\r\nb" gives {"a", "b"}, while "a\r\n"
        // ends the loop at start == size and gives only {"a"}.
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

long FirstNonTextByte(const std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        if (c < 32 || c == 127 || undefined)
            return static_cast<long>(i);
    }
    return -1;
}

long FirstLoneLineBreak(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A CR as the very last byte has no LF after it and counts as lone.
        if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
            return static_cast<long>(i);
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return static_cast<long>(i);
    }
    return -1;
}

} // namespace datatest
