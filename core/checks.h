// The firmware check that a change over the port library runs before it
// changes anything: the version query and the apply-gate query.
#ifndef VX318UT_CORE_CHECKS_H
#define VX318UT_CORE_CHECKS_H

#include <cstdint>

#include "core/line.h"

enum FirmwareCheck {
    FIRMWARE_ASK = 0,      // version below 102, or none could be read
    FIRMWARE_GO = 1,
    FIRMWARE_REFUSED = 2,  // apply gate clear or unanswered
};

// Both queries are answered with 32 bytes, taken whole or not at all.

// 1 when the query went out; *version is 100 when no whole reply with
// three digits came.
int line_firmware_version(Line &line, std::uint32_t *version, std::uint32_t timeout_ms);
// -1 when the query did not go out, 1 with *version when a whole reply
// with three digits came, else 0.
int line_version_digits(Line &line, std::uint32_t *version, std::uint32_t timeout_ms);
// 1 with *flag when a whole reply came.
int line_apply_gate(Line &line, std::uint32_t *flag, std::uint32_t timeout_ms);

enum { VERSION_TIMEOUT_MS = 3000 };

int line_firmware_check(Line &line, std::uint32_t gate_timeout_ms);

#endif
