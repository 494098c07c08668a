#include "core/LocalizedString.h"

#include "core/AppFolder.h"
#include "platform/fs/AppFolder.h"
#include "platform/fs/ResolvePath.h"
#include "platform/profile/IniDocument.h"
#include "platform/profile/ProfileEdit.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace
{

constexpr std::size_t kMaxText = 1023;

// The texts of one "Strings.ini", keyed by section and name in lower case (names compare without regard
// to ASCII case), the first section and the first name of each spelling winning as in the file reader.
class StringTable_t
{
public:
    void Read(const std::string& path)
    {
        m_Texts.clear();
        IniDocument_t doc;
        if (!ProfileReadDocument(FsResolvePath(path), doc))
            return;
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
