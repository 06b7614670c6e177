// The console's messages from the resource module, joined into one line:
// each sentence keeps its full stop, a failure's after its system error
// code too, and a change that may have left its value uncommitted says so.
#include <gtest/gtest.h>

#include <string>

#include "console/report.h"
#include "console/session.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "state/app_state.h"
#include "tests/resources/bin_file.h"

namespace {

class ConsoleMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_app.resources = LoadLibraryExA(bin_file("vx318ut.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite()
    {
        if (g_app.resources != nullptr)
            FreeLibrary(g_app.resources);
        g_app.resources = nullptr;
    }
    void SetUp() override { ASSERT_NE(g_app.resources, nullptr) << "vx318ut.dll beside the test"; }
};

bool ends_with_full_stop(const std::string &text)
{
    return !text.empty() && text.back() == '.';
}

TEST_F(ConsoleMessages, EveryMessageEndsWithItsFullStop)
{
    struct Case {
        UINT id;
        DWORD error;
    };
    const Case cases[] = {
        {IDS_ERR_STATUS, 121},        {IDS_ERR_STATUS, 0},          {IDS_ERR_SLEEPOFF_READ, 10054},
        {IDS_ERR_POWEROFF_SET, 31},   {IDS_ERR_DEVNAME_DIFF, 0},    {IDS_ERR_RESET, 1167},
        {IDS_RESET_UNANSWERED, 121},  {IDS_RESET_STOPPED, 0},       {IDS_CHANGE_STOPPED, 0},
        {IDS_READ_FAILED, 121},       {IDS_ERR_OPEN, 2},            {IDS_FIRMWARE_ASK, 0},
        {IDS_CHANGE_UNSAVED, 0},      {IDS_PRINTER_BUSY, 0},        {IDS_RESET_DONE_SERIAL, 0},
    };
    for (const Case &c : cases) {
        const std::string text = message_text(c.id, c.error);
        SCOPED_TRACE(std::to_string(c.id) + ": " + text);
        EXPECT_TRUE(ends_with_full_stop(text));
        if (c.error != 0) {
            EXPECT_NE(text.find(std::to_string(c.error) + "."), std::string::npos);
        }
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
}

// What the report says of a change that failed: the failure, then, once a
// set command went out, that the value may not be stored.
TEST_F(ConsoleMessages, FailedChangeSaysWhetherItsValueMayBeUnsaved)
{
    struct Case {
        int setting;
        DWORD number;
        UINT id;
        DWORD error;
        bool unsaved;
    };
    const Case cases[] = {
        {SETTING_AUTOSLEEP_OFF, 18, IDS_ERR_SLEEPOFF_READ, 10054, true},
        {SETTING_POWEROFF, 30, IDS_ERR_POWEROFF_SET, 31, true},
        {SETTING_DEVICEFIND, 0, IDS_ERR_POWERSAVE_DIFF, 0, true},
        {SETTING_AUTOSLEEP_OFF, 18, IDS_ERR_STATUS, 121, false},
        {SETTING_PIN, 0, IDS_ERR_PINCODE_READ, 121, true},
    };
    for (const Case &c : cases) {
        NewValue value = {c.setting, c.number, {}};
        g_app.pin_state_current = c.setting == SETTING_PIN ? 0 : VALUE_UNKNOWN;
        const ChangeOutcome outcome = {WORKER_FAILED, c.id, c.error, c.unsaved};
        const ChangeResult result = change_result(value, outcome);
        SCOPED_TRACE(result.message);
        EXPECT_EQ(result.code, EXIT_PRINTER);
        EXPECT_EQ(result.committed, !c.unsaved);
        EXPECT_TRUE(ends_with_full_stop(result.message));
        const std::string failure = message_text(c.id, c.error);
        EXPECT_EQ(result.message.compare(0, failure.size(), failure), 0);
        const std::string warning = " " + message_text(IDS_CHANGE_UNSAVED, 0);
        const bool warned = result.message.size() >= warning.size()
                            && result.message.compare(result.message.size() - warning.size(), warning.size(), warning) == 0;
        EXPECT_EQ(warned, c.unsaved);
    }
}

// A text of the resource module is a format only when it asks for the one
// argument it is given: anything more is shown as it is.
TEST(MessageFormats, OnlyTheOneArgumentGivenMayBeAskedFor)
{
    const struct {
        const char *format;
        const char *conversion;
        bool taken;
    } cases[] = {
        {"System error code: %lu.", "%lu", true},
        {"The setting cannot be read: %990lu", "%lu", true},
        {"%-08lu, 100%% sure", "%lu", true},
        {"No code at all.", "%lu", true},
        {"VX-318 Utility - %s", "%s", true},
        {"VX-318 Utility - %.40s", "%s", true},
        {"%lu and %lu", "%lu", false},
        {"System error code: %s", "%lu", false},
        {"%lu%n", "%lu", false},
        {"ends in %", "%lu", false},
        {"%s - %s", "%s", false},
        {"VX-318 Utility - %lu", "%s", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(format_takes(c.format, c.conversion), c.taken);
    }
}

}  // namespace
