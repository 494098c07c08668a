#include "ConsoleFixture.h"

#include <cstdlib>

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

// Built before the console and so destroyed after its teardown at exit: what it prints then must be
// dropped without touching the console's destroyed objects.
struct TeardownPrinter_t
{
    ~TeardownPrinter_t()
    {
        ConsoleWarning("printed after teardown");
        g_testSound.Print("printed after teardown", MsgError);
        if (ConsoleFirstClass() != nullptr || ConsoleSettings() != nullptr)
            std::abort();
    }
} g_teardownPrinter;

// Prints while the program's static objects are built, which builds the console on the spot.
struct StaticPrinter_t
{
    StaticPrinter_t() { ConsoleWarning("printed during static initialisation"); }
} g_staticPrinter;
}

TEST(ConsoleLifetimeTest, MessageDuringStaticInitialisationReachesTheDefaultLog)
{
    std::ifstream in("console.log");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "? printed during static initialisation");
}

ConsoleClass_t& TestSoundClass()
{
    return g_testSound;
}
