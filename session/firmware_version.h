// The firmware's version as the printer tells it, for an inventory: only
// through the port library, whose printers answer the version query; a
// serial printer is never asked.
#ifndef VX318UT_SESSION_FIRMWARE_VERSION_H
#define VX318UT_SESSION_FIRMWARE_VERSION_H

#include <cstdint>

#include "session/session.h"

struct VersionResult {
    OperationResult result;
    bool known;             // a whole reply with three digits came
    std::uint32_t version;  // its digits, hundreds first (105 for "105")
};

// The status request and model check, then the version query. On a
// serial target nothing is sent and the version is unknown, the result
// done; on a target of no kind served, FAILURE_PORT_UNSUPPORTED.
VersionResult read_firmware_version(PrinterPlatform &platform, const Target &target);

#endif
