// The console's messages, each one line of its own words: a failure's
// sentence keeps its full stop after its system error code, and a change
// that may have left its value uncommitted says so.
#include <gtest/gtest.h>

#include <string>

#include "console/failure_of_text.h"
#include "console/message_table.h"
#include "console/report.h"
#include "console/session.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "state/app_state.h"

namespace {

bool ends_with_full_stop(const std::string &text)
{
    return !text.empty() && text.back() == '.';
}

// What the report says of a change that failed: the failure, then, once a
// set command went out, that the value may not be stored.
TEST(ConsoleMessages, FailedChangeSaysWhetherItsValueMayBeUnsaved)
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
        const std::string failure = message_of_end(FLOW_CHANGE, c.setting, c.id, c.error);
        EXPECT_EQ(result.message.compare(0, failure.size(), failure), 0);
        const std::string warning = std::string(" ") + console_message(MESSAGE_CHANGE_UNSAVED);
        const bool warned = result.message.size() >= warning.size()
                            && result.message.compare(result.message.size() - warning.size(), warning.size(), warning) == 0;
        EXPECT_EQ(warned, c.unsaved);
    }
    NewValue value = {SETTING_AUTOSLEEP_OFF, 18, {}};
    const ChangeOutcome outcome = {WORKER_FAILED, IDS_ERR_SLEEPOFF_READ, 10054, true};
    EXPECT_EQ(change_result(value, outcome).message,
              "The auto sleep off setting cannot be read back from the printer, or the change cannot be completed."
              " System error code: 10054. The new value may have reached the printer without being stored: switch"
              " the printer off and on, then make the change again.");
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
