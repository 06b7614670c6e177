#include "core/checks.h"

#include "core/commands.h"
#include "core/status_frame.h"

namespace {

// Older firmware may not apply a change safely without the user's word.
const std::uint32_t FIRST_CHECKED_VERSION = 102;
// What a printer that gives no three-digit version is taken to run.
const std::uint32_t UNANSWERED_VERSION = 100;

enum { QUERY_REPLY_SIZE = 32 };

}  // namespace

int line_version_digits(Line &line, std::uint32_t *version, std::uint32_t timeout_ms)
{
    if (!line_ask(line, CMD_FIRMWARE_VERSION, sizeof CMD_FIRMWARE_VERSION, timeout_ms))
        return -1;
    // The whole reply, even when the digits come first: what is left of it
    // would be taken for the gate.
    unsigned char reply[QUERY_REPLY_SIZE] = {};
    return line_take(line, reply, sizeof reply, timeout_ms) != 0
           && firmware_version_from_reply(reply, sizeof reply, version) != 0;
}

int line_firmware_version(Line &line, std::uint32_t *version, std::uint32_t timeout_ms)
{
    std::uint32_t digits = 0;
    const int answered = line_version_digits(line, &digits, timeout_ms);
    if (answered < 0)
        return 0;
    *version = answered ? digits : UNANSWERED_VERSION;
    return 1;
}

int line_apply_gate(Line &line, std::uint32_t *flag, std::uint32_t timeout_ms)
{
    if (!line_ask(line, CMD_APPLY_GATE, sizeof CMD_APPLY_GATE, timeout_ms))
        return 0;
    unsigned char reply[QUERY_REPLY_SIZE] = {};
    if (!line_take(line, reply, sizeof reply, timeout_ms))
        return 0;
    *flag = reply[0] != 0;
    return 1;
}

int line_firmware_check(Line &line, std::uint32_t gate_timeout_ms)
{
    std::uint32_t version = 0;
    if (!line_firmware_version(line, &version, VERSION_TIMEOUT_MS) || version < FIRST_CHECKED_VERSION)
        return FIRMWARE_ASK;
    std::uint32_t flag = 0;
    if (!line_apply_gate(line, &flag, gate_timeout_ms))
        return FIRMWARE_REFUSED;
    return flag ? FIRMWARE_GO : FIRMWARE_REFUSED;
}
