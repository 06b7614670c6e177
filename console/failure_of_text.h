// The step that ended an operation, told from the message id the window's
// flows end it with, for the console's own words (console/failure_table.h).
#ifndef VX318UT_CONSOLE_FAILURE_OF_TEXT_H
#define VX318UT_CONSOLE_FAILURE_OF_TEXT_H

#include <windows.h>

#include <string>

enum ConsoleFlow {
    FLOW_READ,
    FLOW_CHANGE,
    FLOW_RESET,
};

// What the console says of an operation on setting that ended with the
// message text_id (0 when the firmware question was answered no) and the
// system error code error.
std::string message_of_end(ConsoleFlow flow, int setting, UINT text_id, DWORD error);

// Its exit code.
int exit_code_of_end(UINT text_id);

#endif
