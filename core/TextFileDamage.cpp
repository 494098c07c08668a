#include "core/TextFileDamage.h"

#include <cstdio>

namespace {

bool IsText(unsigned char c)
{
    return c >= 32 ? c != 127 : c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string TextFileDamage(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!IsText(c)) {
            char what[80];
            std::snprintf(what, sizeof what, "holds a byte no text holds (0x%02X at byte %zu)", c, i);
            return what;
        }
    }
    // A CR alone ends a line only in a file that never ends one with CR LF: in one that does, a last CR
    // is a line end cut in two.
    const bool ended = !bytes.empty() && (bytes.back() == '\n' ||
                                          (bytes.back() == '\r' && bytes.find("\r\n") == std::string_view::npos));
    if (!bytes.empty() && !ended)
        return "cut off in its last line";
    return std::string();
}
