#include "core/LocalizedString.h"

#include "core/AppFolder.h"
#include "platform/profile/PrivateProfile.h"

#include <cstring>

int GetLocalizedString(std::string& text, const char* section, const char* key)
{
    std::string path = GetAppFolder() + "Strings.ini";
    char buffer[1024] = {};
    const std::string& fallback = text.empty() && key != nullptr ? std::string(key) : text;
    std::size_t n = fallback.size() < sizeof buffer - 1 ? fallback.size() : sizeof buffer - 1;
    std::memcpy(buffer, fallback.data(), n);
    unsigned count = PrivateProfileGetString(section, key, buffer, buffer, sizeof buffer, path);
    text = buffer;
    ExpandEscapes(text);
    return static_cast<int>(count);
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
