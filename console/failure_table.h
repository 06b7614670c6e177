// The console's own words for every end of an operation that failed or
// stopped: the shipped English texts, each as one line. They never come
// from the resource module, so that a translated module changes nothing in
// a report a script reads.
#ifndef VX318UT_CONSOLE_FAILURE_TABLE_H
#define VX318UT_CONSOLE_FAILURE_TABLE_H

#include <cstdint>
#include <string>

#include "session/outcome.h"
#include "session/setting_id.h"

enum ConsoleOperation {
    OPERATION_READ,
    OPERATION_CHANGE,
    OPERATION_RESET,
};

// What the console says of an operation on setting (for a change; any for
// the others) that ended at failure, with the system error number when it
// is not 0.
std::string failure_message(ConsoleOperation operation, SettingId setting, Failure failure,
                            std::uint32_t system_error);

// Whether the port was refused before anything was sent.
bool refused_before_sending(Failure failure);

// The exit code of an operation that ended at failure: EXIT_DONE for
// FAILURE_NONE.
int failure_exit_code(Failure failure);

#endif
