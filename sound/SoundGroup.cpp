/*
 * Turns a Group value into a SoundGroup_e by trimming a writable copy and comparing it without
 * case against a name table whose index is the enum value.
 */
#include "sound/SoundGroup.h"

#include "core/StringUtil.h"

#include <string>

SoundGroup_e SoundGroupFromName(const char* text)
{
    if (!text)
        return SoundGroupNone;
    std::string copy(text);
    const char* name = TrimBlanks(copy.data());
    static const char* const kNames[] = {"Dialog", "Effect", "WorldStatic", "Music", "Interf"};
    for (int32_t i = 0; i < 5; ++i)
        if (CompareNoCase(name, kNames[i]) == 0)
            return static_cast<SoundGroup_e>(i);
    return SoundGroupNone;
}
