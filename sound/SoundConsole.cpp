#include "sound/SoundConsole.h"

#include "core/ConsoleClass.h"
#include "core/ConsoleVar.h"
#include "sound/SoundGroup.h"
#include "sound/SoundVolume.h"

#include <cstdarg>
#include <cstdio>

namespace {

// A volume variable keeps no value of its own: it reads and sets its group's percent, so that a change
// from the console reaches the playing sounds of the group at once.
class VolumeVar_t final : public ConsoleIntVarBase_t
{
public:
    VolumeVar_t(ConsoleClass_t* owner, const char* name, const char* description, int group)
        : ConsoleIntVarBase_t(owner, name, description, VarStored, 100), m_Group(group)
    {
        Set(m_default);
    }
    std::int32_t Get() override { return SoundGetGroupPercent(m_Group); }
    void Set(std::int32_t value) override
    {
        if (value < 0)
            value = 0;
        if (value > 100)
            value = 100;
        SoundSetGroupVolume(m_Group, value);
    }

private:
    int m_Group;
};

class SoundConsoleClass_t final : public ConsoleClass_t
{
public:
    SoundConsoleClass_t()
    {
        AddVariable(&effVolume);
        AddVariable(&dlgVolume);
        AddVariable(&musicVolume);
    }

    const char* GetName() override { return "Sound"; }
    const char* GetDescription() override { return "Параметры звука"; }

    // The percents are constant-initialised, so these may be built before or after the engine's units.
    VolumeVar_t effVolume{this, "EffVolume", "Громкость эффектов", SoundGroupEffect};
    VolumeVar_t dlgVolume{this, "DlgVolume", "Громкость диалогов", SoundGroupDialog};
    VolumeVar_t musicVolume{this, "MusicVolume", "Громкость музыки", SoundGroupMusic};
};

SoundConsoleClass_t g_SoundConsole;

} // namespace

ConsoleClass_t* SoundConsole()
{
    return &g_SoundConsole;
}

void SoundLog(const char* format, ...)
{
    // A buffer per call: the worker may report through here too.
    char text[1024];
    va_list args;
    va_start(args, format);
    const int n = format ? std::vsnprintf(text, sizeof text, format, args) : -1;
    va_end(args);
    if (n < 0)
        text[0] = '\0';
    g_SoundConsole.Print(text, MsgWarning);
}
