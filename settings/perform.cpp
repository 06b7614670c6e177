#include "settings/perform.h"

#include "link/link.h"
#include "resources/resource.h"
#include "settings/change.h"
#include "state/app_state.h"

namespace {

enum { APPLY_GATE_TIMEOUT_MS = 2000 };

void mark_poweroff_unknown(void)
{
    g_app.poweroff_current = VALUE_UNKNOWN;
}

void mark_cmdsys_unknown(void)
{
    g_app.cmdsys_current = VALUE_UNKNOWN;
}

void mark_autosleep_unknown(void)
{
    g_app.autosleep_current = VALUE_UNKNOWN;
}

void mark_sleep_off_unknown(void)
{
    g_app.sleep_off_current = VALUE_UNKNOWN;
}

void mark_powersave_unknown(void)
{
    g_app.powersave_current = VALUE_UNKNOWN;
}

// Also when the name was read back and stored before a commit that failed.
void mark_devname_unknown(void)
{
    lstrcpynA(g_app.devname_current, g_app.placeholder, TEXT_MAX);
}

void mark_find_unknown(void)
{
    g_app.find_current = VALUE_UNKNOWN;
}

// One row per progress template, in the order of enum Change. The 0x0B
// group's two settings take no commit and no firmware check, and end with
// WORKER_DONE on a serial port too.
const ChangeSpec CHANGES[CHANGE_COUNT] = {
    {RES_POWEROFF, IDC_PROGRESS_POWEROFF, false, mark_poweroff_unknown,
     IDS_ERR_POWEROFF_SET, IDS_ERR_POWEROFF_READ, IDS_ERR_POWEROFF_DIFF,
     change_one_byte, ITEM_POWEROFF, &READ_POWEROFF,
     &g_app.poweroff_pending, &g_app.poweroff_current,
     {1500, 0, 500}, {500, 0, 500}, WORKER_DONE, false, USB_STATUS_BUDGET_MS},
    {RES_CMDSYS, IDC_PROGRESS_CMDSYS, false, mark_cmdsys_unknown,
     IDS_ERR_CMDSYS_SET, IDS_ERR_CMDSYS_READ, IDS_ERR_CMDSYS_DIFF,
     change_one_byte, ITEM_CMDSYS, &READ_CMDSYS,
     &g_app.cmdsys_pending, &g_app.cmdsys_current,
     {0, 0, 500}, {500, 0, 500}, WORKER_DONE, false, CMDSYS_STATUS_BUDGET_MS},
    // The serial commit follows the matching read-back at once.
    {RES_AUTOSLEEP, IDC_PROGRESS_AUTOSLEEP, true, mark_autosleep_unknown,
     IDS_ERR_AUTOSLEEP_SET, IDS_ERR_AUTOSLEEP_READ, IDS_ERR_AUTOSLEEP_DIFF,
     change_one_byte, ITEM_AUTOSLEEP, &READ_AUTOSLEEP,
     &g_app.autosleep_pending, &g_app.autosleep_current,
     {1500, 0, 3000}, {500, 0, 3000}, WORKER_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {RES_AUTOSLEEP_OFF, IDC_PROGRESS_AUTOSLEEP_OFF, true, mark_sleep_off_unknown,
     IDS_ERR_SLEEPOFF_SET, IDS_ERR_SLEEPOFF_READ, IDS_ERR_SLEEPOFF_DIFF,
     change_one_byte, ITEM_AUTOSLEEP_OFF, &READ_AUTOSLEEP_OFF,
     &g_app.sleep_off_pending, &g_app.sleep_off_current,
     {1500, 1500, 3000}, {500, 0, 3000}, WORKER_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {RES_POWERSAVE, IDC_PROGRESS_POWERSAVE, true, mark_powersave_unknown,
     IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF,
     change_powersave, ITEM_SHARED_08, &READ_POWERSAVE,
     &g_app.powersave_pending, &g_app.powersave_current,
     {1500, 1500, 3000}, {500, 0, 3000}, WORKER_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    {RES_DEVNAME, IDC_PROGRESS_DEVNAME, true, mark_devname_unknown,
     IDS_ERR_DEVNAME_SET, IDS_ERR_DEVNAME_READ, IDS_ERR_DEVNAME_DIFF,
     change_devname, ITEM_DEVNAME, NULL, NULL, NULL,
     {1500, 1500, 3000}, {500, 0, 3000}, WORKER_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    // The PIN state is kept after a later step fails, so nothing is marked.
    {RES_PINCODE, IDC_PROGRESS_PINCODE, true, NULL,
     IDS_ERR_PINCODE_SET, IDS_ERR_PINCODE_READ, IDS_ERR_PINCODE_DIFF,
     change_pin, ITEM_PIN_STATE, &READ_PIN_STATE,
     &g_app.pin_state_pending, &g_app.pin_state_current,
     {1500, 1500, 3000}, {500, 0, 3000}, WORKER_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    // A serial change rests another 500 ms after the commit.
    {RES_DEVICEFIND, IDC_PROGRESS_DEVICEFIND, true, mark_find_unknown,
     IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF,
     change_find, ITEM_SHARED_08, &READ_FIND,
     &g_app.find_pending, &g_app.find_current,
     {1500, 1500, 3500}, {500, 0, 3000}, WORKER_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
};

void report_open_progress(void *context, SerialEvent event)
{
    static_cast<ChangeObserver *>(context)->progress(event == SERIAL_EVENT_OPENED ? 10 : 20);
}

// The outcome carries the error code of the step that ended the change,
// which is the calling thread's last error at this point.
ChangeOutcome outcome(WPARAM code, UINT text_id)
{
    const ChangeOutcome result = {code, text_id, GetLastError()};
    return result;
}

int serial_prologue(HANDLE port, Line &line, ChangeObserver &observer, UINT *error_id)
{
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_serial(port, line, SERIAL_BAUD, status)) {
        *error_id = IDS_ERR_STATUS;
        return 0;
    }
    observer.progress(30);
    if (!check_model(status, g_app.model_code)) {
        *error_id = IDS_ERR_MODEL;
        return 0;
    }
    line.transport->discard();
    line_send(line, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);
    return 1;
}

ChangeOutcome serial_change(const ChangeSpec &change, ChangeObserver &observer)
{
    SerialStep step = SERIAL_OK;
    HANDLE port = serial_open(g_app.port_kind, g_app.port_name, &step, report_open_progress, &observer);
    if (port == INVALID_HANDLE_VALUE)
        return outcome(WORKER_FAILED, serial_open_failure_id(step));

    UINT error_id = 0;
    int ok = 0;
    {
        SerialLine serial(port);
        const Wire wire = {&serial.line};
        ok = serial_prologue(port, serial.line, observer, &error_id) && change.body(change, observer, wire, &error_id);
    }
    const DWORD error = GetLastError();
    serial_close(port);
    SetLastError(error);
    if (!ok)
        return outcome(WORKER_FAILED, error_id);
    return outcome(change.serial_done, 0);
}

ChangeOutcome usb_change(const ChangeSpec &change, ChangeObserver &observer)
{
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_usb(g_app.port_name, status, change.usb_status_budget_ms))
        return outcome(WORKER_FAILED, IDS_ERR_STATUS);
    observer.progress(30);
    if (!check_model(status, g_app.model_code))
        return outcome(WORKER_FAILED, IDS_ERR_MODEL);
    Line &line = usb_line(g_app.port_name);
    line_send(line, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);

    if (change.firmware_check) {
        const int verdict = firmware_check(g_app.port_name, APPLY_GATE_TIMEOUT_MS);
        if (verdict == FIRMWARE_ASK && !observer.ask(IDS_FIRMWARE_ASK))
            return outcome(WORKER_STOPPED, 0);
        if (verdict == FIRMWARE_REFUSED) {
            byte_usb_read(READ_AUTOSLEEP, g_app.port_name, &g_app.autosleep_current, COMMAND_TIMEOUT_MS);
            return outcome(WORKER_STOPPED, IDS_CHANGE_STOPPED);
        }
    }

    UINT error_id = 0;
    const Wire usb = {NULL};
    if (!change.body(change, observer, usb, &error_id))
        return outcome(WORKER_FAILED, error_id);
    return outcome(WORKER_DONE, 0);
}

}  // namespace

UINT serial_open_failure_id(SerialStep step)
{
    switch (step) {
    case SERIAL_STEP_READ_LINE:
        return IDS_ERR_READ_LINE;
    case SERIAL_STEP_PARSE_MODE:
        return IDS_ERR_PARSE_MODE;
    case SERIAL_STEP_WRITE_LINE:
        return IDS_ERR_WRITE_LINE;
    case SERIAL_STEP_READ_TIMEOUTS:
        return IDS_ERR_READ_TIMEOUTS;
    case SERIAL_STEP_WRITE_TIMEOUTS:
        return IDS_ERR_WRITE_TIMEOUTS;
    case SERIAL_OK:
    case SERIAL_STEP_OPEN:
        break;
    }
    return IDS_ERR_OPEN;
}

const ChangeSpec &change_spec(Change change)
{
    return CHANGES[change];
}

ChangeOutcome perform_change(Change change, ChangeObserver &observer)
{
    const ChangeSpec &spec = CHANGES[change];
    if (g_app.port_kind == PORT_USB)
        return usb_change(spec, observer);
    return serial_change(spec, observer);
}

void mark_change_unknown(Change change)
{
    if (CHANGES[change].mark_unknown != NULL)
        CHANGES[change].mark_unknown();
}
