#include "session/settings_table.h"

#include "core/choices.h"
#include "core/input_rules.h"

namespace {

// A byte read through the port library with its status budget; every
// setting's own read sends the mode switch.
constexpr ItemRead byte_read(Item item, ByteDecode decode, std::uint32_t usb_budget_ms = USB_STATUS_BUDGET_MS)
{
    return {item, decode, 0, 0, usb_budget_ms, true};
}

constexpr ItemRead text_read(Item item, unsigned serial_keep, unsigned usb_keep)
{
    return {item, DECODE_RAW, serial_keep, usb_keep, USB_STATUS_BUDGET_MS, true};
}

constexpr ChangeWaits USB_WAITS = {500, 0, 3000};
constexpr ChangeWaits NO_WAITS = {0, 0, 0};

// The 0x0B group's two settings take no commit and no firmware check, and
// end with OUTCOME_DONE on a serial port too. The serial commit of
// AUTOSLEEP follows its matching read-back at once; a serial change of the
// find flag rests another 500 ms after the commit. A name reads as its
// first 12 characters on a serial port, and whole (as far as the receive
// buffer goes) through the port library.
}  // namespace

// Defined constexpr after its extern declaration, so that the rows are
// checked as they are compiled and shared with every file.
constexpr SettingRow SETTING_ROWS[SETTING_COUNT] = {
    {SETTING_POWEROFF, "poweroff", KIND_NUMBER, nullptr, 0, byte_read(ITEM_POWEROFF, DECODE_RAW),
     SHAPE_ONE_BYTE, {1500, 0, 500}, {500, 0, 500}, OUTCOME_DONE, false, USB_STATUS_BUDGET_MS},
    {SETTING_CMDSYS, "cmdsys", KIND_CHOICE, CMDSYS_VALUES, CMDSYS_CHOICES,
     byte_read(ITEM_CMDSYS, DECODE_RAW, CMDSYS_STATUS_BUDGET_MS), SHAPE_ONE_BYTE, {0, 0, 500}, {500, 0, 500},
     OUTCOME_DONE, false, CMDSYS_STATUS_BUDGET_MS},
    {SETTING_AUTOSLEEP, "autosleep", KIND_NUMBER, nullptr, 0, byte_read(ITEM_AUTOSLEEP, DECODE_RAW),
     SHAPE_ONE_BYTE, {1500, 0, 3000}, USB_WAITS, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {SETTING_AUTOSLEEP_OFF, "autosleep_off", KIND_CHOICE, SLEEP_OFF_VALUES, SLEEP_OFF_CHOICES,
     byte_read(ITEM_AUTOSLEEP_OFF, DECODE_RAW), SHAPE_ONE_BYTE, {1500, 1500, 3000}, USB_WAITS,
     OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {SETTING_POWERSAVE, "powersave", KIND_CHOICE, POWERSAVE_MODES, POWERSAVE_CHOICES,
     byte_read(ITEM_SHARED_08, DECODE_POWERSAVE), SHAPE_POWERSAVE_HALF, {1500, 1500, 3000}, USB_WAITS,
     OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {SETTING_DEVNAME, "devname", KIND_NAME, nullptr, 0, text_read(ITEM_DEVNAME, DEVNAME_MAX, TEXT_REPLY_KEPT),
     SHAPE_NAME, {1500, 1500, 3000}, USB_WAITS, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {SETTING_PIN, "pin", KIND_PIN, nullptr, 0, byte_read(ITEM_PIN_STATE, DECODE_PIN_STATE), SHAPE_PIN_STATE,
     {1500, 1500, 3000}, USB_WAITS, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {SETTING_DEVICEFIND, "devicefind", KIND_CHOICE, FIND_FLAGS, FIND_CHOICES,
     byte_read(ITEM_SHARED_08, DECODE_FIND), SHAPE_FIND_HALF, {1500, 1500, 3500}, USB_WAITS,
     OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {SETTING_ADDRESS, "address", KIND_ADDRESS, nullptr, 0,
     text_read(ITEM_ADDRESS, ADDRESS_TEXT_SIZE - 1, ADDRESS_TEXT_SIZE - 1), SHAPE_NONE, NO_WAITS, NO_WAITS,
     OUTCOME_DONE, false, USB_STATUS_BUDGET_MS},
};

namespace {

// Every row where its id says, so that none is missing or out of place; a
// row left out would be zeroed and carry another's id. Only the address is
// read only, and only choices have a list of values.
constexpr bool rows_in_order()
{
    for (int i = 0; i < SETTING_COUNT; ++i) {
        const SettingRow &row = SETTING_ROWS[i];
        if (row.id != i || row.word == nullptr)
            return false;
        if ((row.shape == SHAPE_NONE) != (i >= CHANGEABLE_COUNT))
            return false;
        if ((row.kind == KIND_CHOICE) != (row.choice_count > 0))
            return false;
    }
    return true;
}
static_assert(rows_in_order(), "one row per setting, in id order");

}  // namespace

const SettingRow &setting_row(SettingId id)
{
    return SETTING_ROWS[id];
}
