#include "ConsoleFixture.h"

namespace
{
class TestSoundClass_t final : public ConsoleClass_t
{
public:
    TestSoundClass_t() { AddVariable(&effVolume); }
    const char* GetName() override { return "Sound"; }
    const char* GetDescription() override { return "Параметры звука"; }

    ConsoleIntVar_t effVolume{this, "EffVolume", "Громкость эффектов", VarStored, 100};
};

// A static object, like the sound engine's category: constructed before the first use of the console.
TestSoundClass_t g_testSound;
}

ConsoleClass_t& TestSoundClass()
{
    return g_testSound;
}
