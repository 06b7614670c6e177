// The printers list shows and --all takes on POSIX: the CUPS queues of the
// VX-318 and the VX-318 printer-class devices that no queue uses.
#ifndef VX318UT_CONSOLE_POSIX_FLEET_H
#define VX318UT_CONSOLE_POSIX_FLEET_H

#include <string>
#include <vector>

struct FleetEntry {
    std::string name;    // the queue's, or a device's path when no queue uses it
    std::string port;    // the device's path, or the queue's URI when it names none
    const char *kind;    // "serial" or "usb"; null when the URI names no device
    std::string reason;  // why --all leaves it out, "" when it is served
};

// In CUPS's order, then the devices in the order of their numbers. A
// system with no CUPS server has devices only. false, with the error to
// report, when CUPS answered but could not be asked.
bool fleet_entries(std::vector<FleetEntry> *entries, std::string *error);

// Reports, in JSON as "skipped" and on standard error, each entry with a
// reason to be left out.
void report_left_out(const std::vector<FleetEntry> &entries);

#endif
