// The console's messages, each one line of its own words: a failure's
// sentence keeps its full stop after its system error code, and a change
// that may have left its value uncommitted says so.
#include <gtest/gtest.h>

#include <string>

#include "console/failure_table.h"
#include "console/message_table.h"
#include "console/report.h"
#include "console/session.h"
#include "win32/app_state.h"
#include "window/messages.h"

namespace {

bool ends_with_full_stop(const std::string &text)
{
    return !text.empty() && text.back() == '.';
}

// What the report says of a change that failed: the failure, then, once a
// set command went out, that the value may not be stored, and after a PIN
// state confirmed before its code failed, that the printer asks for a code.
TEST(ConsoleMessages, FailedChangeSaysWhetherItsValueMayBeUnsaved)
{
    struct Case {
        SettingId setting;
        DWORD number;
        Failure failure;
        DWORD error;
        bool unsaved;
        bool pin_state_set;
    };
    const Case cases[] = {
        {SETTING_AUTOSLEEP_OFF, 18, FAILURE_READBACK, 10054, true, false},
        {SETTING_POWEROFF, 30, FAILURE_SET, 31, true, false},
        {SETTING_DEVICEFIND, 0, FAILURE_MISMATCH, 0, true, false},
        {SETTING_AUTOSLEEP_OFF, 18, FAILURE_STATUS, 121, false, false},
        {SETTING_PIN, 0, FAILURE_READBACK, 121, true, true},
        {SETTING_PIN, 0, FAILURE_SET, 121, true, false},
    };
    const std::string pin_note = std::string(" ") + console_message(MESSAGE_PIN_CODE_NOT_SENT);
    for (const Case &c : cases) {
        const NewValue value = {c.setting, c.number, {}};
        ChangeResult change = {};
        change.result = {OUTCOME_FAILED, c.failure, c.error, c.unsaved};
        change.current.known = c.pin_state_set;
        const ChangeReport result = change_report(value, change);
        SCOPED_TRACE(result.message);
        EXPECT_EQ(result.code, EXIT_PRINTER);
        EXPECT_EQ(result.committed, !c.unsaved);
        EXPECT_TRUE(ends_with_full_stop(result.message));
        const std::string failure = failure_message(OPERATION_CHANGE, c.setting, c.failure, c.error);
        EXPECT_EQ(result.message.compare(0, failure.size(), failure), 0);
        const std::string warning = std::string(" ") + console_message(MESSAGE_CHANGE_UNSAVED);
        const bool warned = result.message.size() >= warning.size()
                            && result.message.compare(result.message.size() - warning.size(), warning.size(), warning) == 0;
        EXPECT_EQ(warned, c.unsaved);
        EXPECT_EQ(result.message.find(pin_note) != std::string::npos, c.pin_state_set);
    }
    const NewValue value = {SETTING_AUTOSLEEP_OFF, 18, {}};
    ChangeResult change = {};
    change.result = {OUTCOME_FAILED, FAILURE_READBACK, 10054, true};
    EXPECT_EQ(change_report(value, change).message,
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
