// Ini files and the profile functions over them: any bytes read and write back unchanged, and an edit
// changes exactly the value it names.
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/profile/IniDocument.h"
#include "platform/profile/PrivateProfile.h"

namespace {

using Values_t = std::map<std::pair<std::string, std::string>, std::string>;

// Every value a reader can reach: the first section of each name and, in it, the first value of each name.
Values_t Reachable(const IniDocument_t& doc)
{
    Values_t values;
    for (const std::string& section : doc.Sections())
        for (const std::string& name : doc.Names(section))
            values[{section, name}] = *doc.Find(section, name);
    return values;
}

bool SameIgnoringCase(const std::pair<std::string, std::string>& a, const std::string& s, const std::string& n)
{
    return IniDocument_t::EqualNoCase(a.first, s) && IniDocument_t::EqualNoCase(a.second, n);
}

std::vector<std::string> Seeds()
{
    return {
        "; comment\n[Options]\nMusic=1\nStyle=\"  Push \"\n\n[Korvel\\Options]\r\nFullScreen=0\r\n",
        "\xEF\xBB\xBF[font]\r\nName=Comic\r\nHeight=22\r\nTexCoord=0001ABFF7F2A\r\nMaxW=0.046875",
        "a=1\n[S\r\r\nk=old\n[S]\nkey=v\r\r\n",
        "[ Strings ]\nTitle=Hello\\nWorld\nEmpty=\nTwice=1\nTWICE=2\nEq=a=b\n",
    };
}

int Run(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    IniDocument_t doc(bytes);
    FUZZ_CHECK(doc.Serialize() == bytes);

    // An edit chosen by the input: a value of a section the file has, or of a new one.
    const std::vector<std::string> sections = doc.Sections();
    const std::string section = sections.empty() ? "Fuzz" : sections[size % sections.size()];
    const std::vector<std::string> names = doc.Names(section);
    const std::string name = names.empty() || size % 3 == 0 ? "NewKey" : names[size / 3 % names.size()];
    std::string value = bytes.substr(size / 2, 64);
    value.erase(std::remove(value.begin(), value.end(), '\n'), value.end());

    const Values_t before = Reachable(doc);
    IniDocument_t edited(bytes);
    if (edited.Set(section, name, value)) {
        const IniDocument_t reread(edited.Serialize());
        FUZZ_CHECK(reread.Find(section, name) && *reread.Find(section, name) == value);
        Values_t after = Reachable(reread);
        for (const auto& [key, text] : before) {
            if (SameIgnoringCase(key, section, name))
                continue;
            FUZZ_CHECK(after.count(key) && after[key] == text);
        }
    }

    // The same file through the profile functions: what they read is what the document holds, cut at a
    // zero byte and to the buffer.
    static const std::string path = FuzzScratchFolder() + "fuzz.ini";
    FuzzWriteFile(path, data, size);
    char buffer[64];
    const std::string* expected = doc.Find(section, name);
    if (section.find('\0') == std::string::npos && name.find('\0') == std::string::npos) {
        const unsigned n = PrivateProfileGetString(section.c_str(), name.c_str(), "-", buffer, sizeof buffer, path);
        const std::string want = expected ? std::string(expected->c_str()).substr(0, sizeof buffer - 1) : "-";
        FUZZ_CHECK(n == want.size() && want == buffer);
        PrivateProfileGetInt(section.c_str(), name.c_str(), 0, path);
        double number = 0;
        PrivateProfileGetFloat(section.c_str(), name.c_str(), number, path);
        uint8_t block[8];
        PrivateProfileGetStruct(section.c_str(), name.c_str(), block, sizeof block, path);
        const std::string text = value.substr(0, std::strlen(value.c_str()));
        if (PrivateProfileWriteString(section.c_str(), name.c_str(), text.c_str(), path)) {
            char back[128];
            PrivateProfileGetString(section.c_str(), name.c_str(), "-", back, sizeof back, path);
            FUZZ_CHECK(text == back);
        }
    }
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(IniFuzz, Run, Seeds)
