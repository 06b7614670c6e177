// The one table of the printer's settings, one row per SettingId in id
// order: what each is called by the console, what kind of value it takes,
// how it is read and decoded, and how a change of it is sent, read back
// and committed on each port kind. Every operation reads from it.
#ifndef VX318UT_SESSION_SETTINGS_TABLE_H
#define VX318UT_SESSION_SETTINGS_TABLE_H

#include <cstdint>

#include "core/commands.h"
#include "session/outcome.h"
#include "session/setting_id.h"

enum {
    COMMAND_TIMEOUT_MS = 500,
    USB_STATUS_BUDGET_MS = 2000,
    // The command system's operations give a USB printer less time to
    // answer the status request than every other setting's.
    CMDSYS_STATUS_BUDGET_MS = 500,
    APPLY_GATE_TIMEOUT_MS = 2000,
    SERIAL_LINE_BAUD = 115200,
};

enum SettingKind {
    KIND_NUMBER,   // a one-byte number
    KIND_CHOICE,   // one of a list of values
    KIND_NAME,     // the device name
    KIND_PIN,      // "on" (a PIN code is set) or "off"
    KIND_ADDRESS,  // read only
};

// How a setting's item is read. A byte is decoded; a text (a name: a
// length byte and that many bytes; the address: six bytes shown as text)
// keeps so many characters of the reply on each port kind. Through the port
// library a read makes its own status request, within usb_status_budget_ms,
// and may send the command-mode switch after it.
struct ItemRead {
    Item item;
    ByteDecode decode;
    unsigned serial_keep;
    unsigned usb_keep;
    std::uint32_t usb_status_budget_ms;
    bool usb_mode_switch;
};

// What a change sends after its checks.
enum ChangeShape {
    SHAPE_NONE,           // read only
    SHAPE_ONE_BYTE,       // the byte itself, read back and compared
    SHAPE_POWERSAVE_HALF, // one half of the shared byte, the find flag kept
    SHAPE_FIND_HALF,      // the other half, the power save mode kept
    SHAPE_NAME,           // the name, read back whole
    SHAPE_PIN_STATE,      // the state, and for state 0 the PIN code
};

// Pauses of a change, in milliseconds: after the set command, after the
// matching read-back, and before the last progress report (after the commit
// when there is one).
struct ChangeWaits {
    std::uint32_t after_set;
    std::uint32_t after_readback;
    std::uint32_t at_end;
};

struct SettingRow {
    SettingId id;
    const char *word;  // the console's name for it
    SettingKind kind;
    const std::uint32_t *choices;  // KIND_CHOICE only
    int choice_count;
    ItemRead read;
    ChangeShape shape;
    ChangeWaits serial_waits;
    ChangeWaits usb_waits;
    Outcome serial_done;      // OUTCOME_DONE or OUTCOME_DONE_SERIAL
    bool firmware_check;      // USB only
    std::uint32_t change_usb_status_budget_ms;
};

extern const SettingRow SETTING_ROWS[SETTING_COUNT];

const SettingRow &setting_row(SettingId id);

#endif
