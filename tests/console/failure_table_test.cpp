// The console's words for a failed operation: one line for every operation,
// setting and failure, each sentence with its full stop, a system error
// number after it only when there is one and the step has one to give.
#include <gtest/gtest.h>

#include <string>

#include "console/failure_table.h"
#include "console/message_table.h"
#include "console/report.h"

namespace {

const Failure FAILURES[] = {
    FAILURE_OPEN,       FAILURE_READ_LINE,     FAILURE_PARSE_MODE,       FAILURE_WRITE_LINE,
    FAILURE_READ_TIMEOUTS, FAILURE_WRITE_TIMEOUTS, FAILURE_STATUS,       FAILURE_MODEL,
    FAILURE_READ,       FAILURE_SET,           FAILURE_READBACK,         FAILURE_MISMATCH,
    FAILURE_REFUSED,    FAILURE_DECLINED,      FAILURE_UNANSWERED,       FAILURE_PORT_UNSUPPORTED,
    FAILURE_PORT_BUSY,  FAILURE_LOCK_OTHER_USER, FAILURE_JOURNAL_UNWRITABLE,
};

bool refused_port(Failure f)
{
    return f == FAILURE_PORT_UNSUPPORTED || f == FAILURE_PORT_BUSY || f == FAILURE_LOCK_OTHER_USER
           || f == FAILURE_JOURNAL_UNWRITABLE;
}

bool ends_with(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ConsoleFailureTable, EveryFailureIsOneLineWithItsNumberOnlyWhereItHasOne)
{
    for (const ConsoleOperation operation : {OPERATION_READ, OPERATION_CHANGE, OPERATION_RESET}) {
        for (int s = 0; s < SETTING_COUNT; ++s) {
            for (const Failure f : FAILURES) {
                const SettingId setting = static_cast<SettingId>(s);
                const std::string bare = failure_message(operation, setting, f, 0);
                const std::string numbered = failure_message(operation, setting, f, 1167);
                SCOPED_TRACE(std::to_string(operation) + "/" + std::to_string(s) + "/" + std::to_string(f) + ": "
                             + numbered);
                EXPECT_TRUE(ends_with(bare, "."));
                EXPECT_EQ(numbered.find('\n'), std::string::npos);
                EXPECT_EQ(bare.find("System error code"), std::string::npos);
                const bool numbers = !refused_port(f) && !(operation == OPERATION_CHANGE && f == FAILURE_DECLINED);
                EXPECT_EQ(numbered, numbers ? bare + " System error code: 1167." : bare);
            }
        }
    }
}

// Each step of a change says which, in the setting's own words where it
// has them; a read says the same of every step.
TEST(ConsoleFailureTable, AChangeNamesItsStepAndAReadDoesNot)
{
    const struct {
        ConsoleOperation operation;
        SettingId setting;
        Failure failure;
        const char *text;
    } cases[] = {
        {OPERATION_CHANGE, SETTING_POWEROFF, FAILURE_SET, "The power-off time cannot be sent to the printer."},
        {OPERATION_CHANGE, SETTING_AUTOSLEEP_OFF, FAILURE_READBACK,
         "The auto sleep off setting cannot be read back from the printer, or the change cannot be completed."},
        {OPERATION_CHANGE, SETTING_DEVICEFIND, FAILURE_MISMATCH, "The printer did not take the new setting."},
        {OPERATION_CHANGE, SETTING_DEVNAME, FAILURE_MISMATCH, "The printer did not take the new device name."},
        {OPERATION_CHANGE, SETTING_PIN, FAILURE_DECLINED,
         "The change was stopped at the firmware question. The printer keeps its setting."},
        {OPERATION_RESET, SETTING_POWEROFF, FAILURE_MISMATCH, "The printer cannot be reset to its factory settings."},
        {OPERATION_RESET, SETTING_POWEROFF, FAILURE_REFUSED,
         "The factory reset was stopped: the printer's firmware does not accept it."},
        {OPERATION_RESET, SETTING_POWEROFF, FAILURE_WRITE_LINE, "The serial port's settings cannot be changed."},
        {OPERATION_READ, SETTING_CMDSYS, FAILURE_OPEN,
         "The setting cannot be read from the printer. Check that it is switched on and connected."},
        {OPERATION_READ, SETTING_CMDSYS, FAILURE_MODEL, "The printer on this port is not a VX-318."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(failure_message(c.operation, c.setting, c.failure, 0), c.text);
    }
}

TEST(ConsoleFailureTable, ExitCodesFollowWhatWentWrong)
{
    const struct {
        Failure failure;
        int code;
    } cases[] = {
        {FAILURE_NONE, EXIT_DONE},          {FAILURE_MODEL, EXIT_QUEUE},
        {FAILURE_PORT_UNSUPPORTED, EXIT_QUEUE}, {FAILURE_JOURNAL_UNWRITABLE, EXIT_QUEUE},
        {FAILURE_PORT_BUSY, EXIT_BUSY},     {FAILURE_LOCK_OTHER_USER, EXIT_BUSY},
        {FAILURE_STATUS, EXIT_PRINTER},     {FAILURE_MISMATCH, EXIT_PRINTER},
        {FAILURE_UNANSWERED, EXIT_PRINTER}, {FAILURE_OPEN, EXIT_PRINTER},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(failure_exit_code(c.failure), c.code) << c.failure;
    }
}

TEST(ConsoleMessageTable, EveryMessageIsOneSentenceLineOfItsOwn)
{
    for (int m = 0; m < MESSAGE_COUNT; ++m) {
        const std::string text = console_message(static_cast<ConsoleMessage>(m));
        SCOPED_TRACE(text);
        EXPECT_TRUE(ends_with(text, "."));
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(text.find("Click"), std::string::npos);
    }
}

}  // namespace
