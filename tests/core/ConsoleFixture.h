#pragma once
// Shared set-up of the console tests: every console variable back at its default, every category enabled,
// the log written to a file of the test's own, and the local clock restored.

#include "core/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The test program's second category, "Sound", built during static initialisation like the sound
// engine's, so it is older than "Console". It has one variable, EffVolume (int, stored, default 100).
ConsoleClass_t& TestSoundClass();

class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConsoleSetTimeSource(nullptr);
        for (ConsoleVar_t* v : ConsoleSettings()->GetVariables())
            v->SetFromString(nullptr);
        ConsoleEnableMessages("all", nullptr);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        logPath = std::string(info->test_suite_name()) + "." + info->name() + ".log";
        std::filesystem::remove(logPath);
        Set("LogFile", logPath.c_str());
    }
    void TearDown() override
    {
        ConsoleSetTimeSource(nullptr);
        for (ConsoleVar_t* v : ConsoleSettings()->GetVariables())
            v->SetFromString(nullptr);
        ConsoleEnableMessages("all", nullptr);
    }

    // Sets a "Console" variable without going through the interpreter (which would log an echo).
    static void Set(const char* name, const char* value) { ConsoleFindVariable("Console", name)->SetFromString(value); }
    static int LogLevel() { return ConsoleGetLogLevel(); }

    std::string Log() const { return ReadFile(logPath); }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // 09:05:07 on the 3rd of February 2007.
    static ConsoleTime_t FixedTime() { return ConsoleTime_t{2007, 2, 3, 9, 5, 7}; }

    std::string logPath;
};
