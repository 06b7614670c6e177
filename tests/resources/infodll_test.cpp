// The stand-in driver information module answers capability 278 with the
// model code chosen through VX318_MODEL_CODE, read at every call.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/resources/bin_file.h"

namespace {

// Each test loads vx318info.dll afresh, looks up its export by name and calls it through this
// pointer type. The environment variable VX318_MODEL_CODE belongs to the whole process, so it is
// the one state the tests share and TearDown removes it. The compiler cannot check this signature
// against the export, so parameters and calling convention have to be kept equal by hand.
typedef int(WINAPI *DeviceCapabilitiesProc)(LPCSTR, LPCSTR, WORD, LPSTR, const DEVMODEA *);

class InfoModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryA(bin_file("vx318info.dll").c_str());
        ASSERT_NE(module_, nullptr);
        call_ = reinterpret_cast<DeviceCapabilitiesProc>(
            reinterpret_cast<void *>(GetProcAddress(module_, "MyDeviceCapabilities")));
        ASSERT_NE(call_, nullptr);
    }
    void TearDown() override
    {
        // Runs even after a fatal failure in SetUp, which is why module_ may still be null below.
        SetEnvironmentVariableA("VX318_MODEL_CODE", nullptr);
        if (module_ != nullptr)
            FreeLibrary(module_);
    }

    HMODULE module_ = nullptr;
    DeviceCapabilitiesProc call_ = nullptr;
};

struct CodeCase {
    const char *variable;   // nullptr: not set
    WORD capability;
    int expected;
};

TEST_F(InfoModule, AnswersTheModelCodeFromTheEnvironment)
{
    // 792 is 0x0318, so the first two rows expect the same code, by default and in decimal. 65535
    // must come back as 65535, not wrapped to -1.
    const CodeCase cases[] = {
        {nullptr, 278, 0x0318},
        {"792", 278, 792},
        {"0x0418", 278, 0x0418},
        {"0X1A2B", 278, 0x1A2B},
        {"0", 278, 0},
        {"-1", 278, -1},
        {"65535", 278, 0xFFFF},
        {"not a number", 278, -1},
        {"0x", 278, -1},
        {nullptr, 277, -1},
        {"792", 279, -1},
        {"792", 0, -1},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(std::string(c.variable ? c.variable : "(unset)") + " cap " + std::to_string(c.capability));
        // Removing a variable that is not set may report failure, so the result counts just for
        // rows with a value.
        ASSERT_TRUE(SetEnvironmentVariableA("VX318_MODEL_CODE", c.variable) || c.variable == nullptr);
        EXPECT_EQ(call_("Quillon VX-318", nullptr, c.capability, nullptr, nullptr), c.expected);
    }
}

TEST_F(InfoModule, ReadsTheVariableAtEveryCall)
{
    // Both calls use one loaded module, so a value remembered from the first call would show up in
    // the second.
    SetEnvironmentVariableA("VX318_MODEL_CODE", "0x0201");
    EXPECT_EQ(call_("any", nullptr, 278, nullptr, nullptr), 0x0201);
    SetEnvironmentVariableA("VX318_MODEL_CODE", "0x0302");
    EXPECT_EQ(call_("any", nullptr, 278, nullptr, nullptr), 0x0302);
}

TEST_F(InfoModule, ExportHasNoDecoratedName)
{
    EXPECT_EQ(GetProcAddress(module_, "MyDeviceCapabilities@20"), nullptr);
    EXPECT_EQ(GetProcAddress(module_, "_MyDeviceCapabilities@20"), nullptr);
}

}
