// The localized text lookup: any "Strings.ini" gives every text it holds, cut to 1023 characters, with
// its escapes expanded, and the built-in default for every text it lacks.
#include "fuzz/FuzzTarget.h"

#include <cstring>
#include <filesystem>

#include "core/LocalizedString.h"
#include "platform/fs/AppFolder.h"
#include "platform/profile/IniDocument.h"

namespace {

// Seeds cover escapes, a byte order mark with CRLF lines, a quoted and an empty value, two
// sections differing only in case, and a value longer than 1023 characters.
std::vector<std::string> Seeds()
{
    return {
        "[Strings]\nTitle=Gem Columns\nHelp=Line one\\nLine two\\tTabbed\\\\n\n",
        "\xEF\xBB\xBF[Menu]\r\nStart=\"  Start  \"\r\nQuit=\r\n[menu]\r\nLate=x\r\n",
        "[S]\nLong=" + std::string(1500, 'w') + "\\n\n",
    };
}

int Run(const uint8_t* data, size_t size)
{
    static const std::string folder = FuzzScratchFolder() + "strings/";
    // Done once: the folder is created and set as the application folder, where Strings.ini is
    // written.
    static const bool made = [] {
        std::filesystem::create_directories(folder);
        FsSetAppFolder(folder);
        return true;
    }();
    (void)made;
    FuzzWriteFile(folder + "Strings.ini", data, size);
    ForgetLocalizedStrings();
    const IniDocument_t doc(std::string(reinterpret_cast<const char*>(data), size));
    int asked = 0;
    for (const std::string& section : doc.Sections()) {
        for (const std::string& name : doc.Names(section)) {
            // At most eight values are checked for each input.
            if (++asked > 8)
                return 0;
            // Names with a zero byte cannot pass as C strings, so they are skipped.
            if (section.find('\0') != std::string::npos || name.find('\0') != std::string::npos)
                continue;
            const std::string value = doc.Find(section, name)->c_str();
            std::string want = value.substr(0, 1023);
            // The count is taken before expanding: the four characters a, backslash, n, b count 4
            // though they expand to 3.
            const int count = static_cast<int>(want.size());
            ExpandEscapes(want);
            std::string text = "default";
            FUZZ_CHECK(GetLocalizedString(text, section.c_str(), name.c_str()) == count);
            FUZZ_CHECK(text == want);
        }
    }
    std::string missing;
    GetLocalizedString(missing, "No Such Section", "Key");
    // A missing text comes back as its key name, unless the file holds that section and key.
    FUZZ_CHECK(missing == "Key" || doc.Find("No Such Section", "Key"));
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(LocalizedStringFuzz, Run, Seeds)
