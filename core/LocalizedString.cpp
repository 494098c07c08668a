#include "core/LocalizedString.h"

#include "core/AppFolder.h"
#include "core/DataFileReport.h"
#include "core/TextFileDamage.h"
#include "platform/fs/AppFolder.h"
#include "platform/fs/ResolvePath.h"
#include "platform/profile/IniDocument.h"
#include "platform/profile/ProfileFile.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace
{

constexpr std::size_t kMaxText = 1023;

// The first line that is neither blank, a comment, a section nor a name=value pair, as a
// "damaged: <what>" text; empty when there is none. Such a line is no text of the file's: bytes of
// another file, or a line broken where no line ends.
std::string StrayLine(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    for (size_t number = 1; !bytes.empty(); ++number) {
        const size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            continue;
        line.remove_prefix(first);
        const bool fits = line.front() == ';' || (line.front() == '[' ? line.find(']') != std::string_view::npos
                                                                      : line.find('=') != std::string_view::npos);
        if (!fits)
            return "line " + std::to_string(number) + " is neither a section, a name=value pair nor a comment";
    }
    return std::string();
}

// The texts of one "Strings.ini", keyed by section and name in lower case (names compare without regard
// to ASCII case), the first section and the first name of each spelling winning as in the file reader.
class StringTable_t
{
public:
    // Without the file, or with a damaged one, the file is named in the log; a damaged file's texts
    // still count as far as they read.
    void Read(const std::string& path)
    {
        m_Texts.clear();
        std::string bytes;
        if (ProfileReadFile(FsResolvePath(path), bytes) != ProfileRead_e::Ok) {
            ReportDataFileUnread(path);
            return;
        }
        std::string damage = TextFileDamage(bytes);
        if (damage.empty())
            damage = StrayLine(bytes);
        if (!damage.empty())
            ReportDataFile(path, DataFault_e::Damaged, damage);
        const IniDocument_t doc(bytes);
        for (const std::string& section : doc.Sections())
            for (const std::string& name : doc.Names(section))
            {
                // A name holding a zero byte can never be asked for.
                const std::string* value = doc.Find(section, name);
                if (value && section.find('\0') == std::string::npos && name.find('\0') == std::string::npos)
                    m_Texts.emplace(Key(section.c_str(), name.c_str()), *value);
            }
    }

    const std::string* Find(const char* section, const char* name) const
    {
        const auto it = m_Texts.find(Key(section, name));
        return it == m_Texts.end() ? nullptr : &it->second;
    }

private:
    // A zero byte is in neither name, so it parts the two.
    static std::string Key(const char* section, const char* name)
    {
        std::string key = section;
        key += '\0';
        key += name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return key;
    }

    std::unordered_map<std::string, std::string> m_Texts;
};

std::mutex g_Lock;
StringTable_t g_Table;
bool g_Read = false;
uint64_t g_ReadGeneration = 0;

} // namespace

int GetLocalizedString(std::string& text, const char* section, const char* key)
{
    // What a C string holds: a zero byte ends a text.
    std::string result = text.empty() && key != nullptr ? std::string(key) : std::string(text.c_str());
    if (section && key)
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        const uint64_t generation = FsAppFolderGeneration();
        if (!g_Read || g_ReadGeneration != generation)
        {
            g_Table.Read(GetAppFolder() + "Strings.ini");
            g_Read = true;
            g_ReadGeneration = generation;
        }
        if (const std::string* value = g_Table.Find(section, key))
            result = value->c_str();
    }
    if (result.size() > kMaxText)
        result.resize(kMaxText);
    const int count = static_cast<int>(result.size());
    text = std::move(result);
    ExpandEscapes(text);
    return count;
}

void ForgetLocalizedStrings()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Read = false;
}

void ExpandEscapes(std::string& text)
{
    for (std::size_t pos = 0; pos + 1 < text.size(); ++pos)
    {
        if (text[pos] != '\\')
            continue;
        if (text[pos + 1] == 'n')
        {
            text[pos] = '\n';
            text.erase(pos + 1, 1);
        }
        else if (text[pos + 1] == 't')
        {
            text[pos] = '\t';
            text.erase(pos + 1, 1);
        }
    }
}
