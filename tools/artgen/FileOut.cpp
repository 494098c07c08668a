/*
 * Writes bytes to a sibling file named "partial-" plus the target's name, then renames it over the
 * target, so the target name only appears once the data is fully written.
 */
#include "tools/artgen/FileOut.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace artgen {

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    // Stays in the same directory, so the rename only moves a name and never copies data.
    const std::filesystem::path partial = target.parent_path() / ("partial-" + target.filename().string());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Checked after close, so failures while flushing also count. The partial file is removed
        // and the target is left as it was.
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    // std::filesystem::rename replaces an existing target and throws filesystem_error if it fails.
    std::filesystem::rename(partial, target);
}

} // namespace artgen
