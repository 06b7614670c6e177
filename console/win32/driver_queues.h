// The spooler's queues of the driver, as list shows them and --all takes
// them.
#ifndef VX318UT_CONSOLE_WIN32_DRIVER_QUEUES_H
#define VX318UT_CONSOLE_WIN32_DRIVER_QUEUES_H

#include <string>
#include <vector>

#include "win32/app_state.h"

// The name of every queue of the driver with its port, in the spooler's
// order. False, with the error to report, when the spooler could not list
// its queues. A queue that is not whole (win32/queues.h) comes with
// whole false.
struct QueueEntry {
    std::string name;
    std::string port;
    PortKind kind;
    bool whole;
};
bool driver_queues(std::vector<QueueEntry> *queues, std::string *error);
const char *port_kind_name(PortKind kind);

// Reports, in JSON as "skipped" and on standard error, each queue a command
// leaves out with the reason.
void report_skipped(const std::vector<QueueEntry> &left_out);

// Why a queue on this port is not served, saying whether Windows would take
// the port for a COM port; "" for a port that is served.
std::string left_out_reason(const QueueEntry &queue);

#endif
