#include "settings/perform.h"

#include "link/link.h"
#include "resources/resource.h"
#include "settings/change.h"
#include "settings/reads.h"
#include "state/app_state.h"

namespace {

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
     {IDS_ERR_POWEROFF_SET, IDS_ERR_POWEROFF_READ, IDS_ERR_POWEROFF_DIFF, change_one_byte, ITEM_POWEROFF,
      &READ_POWEROFF, {1500, 0, 500}, {500, 0, 500}, OUTCOME_DONE, false, USB_STATUS_BUDGET_MS},
     &g_app.poweroff_pending, &g_app.poweroff_current},
    {RES_CMDSYS, IDC_PROGRESS_CMDSYS, false, mark_cmdsys_unknown,
     {IDS_ERR_CMDSYS_SET, IDS_ERR_CMDSYS_READ, IDS_ERR_CMDSYS_DIFF, change_one_byte, ITEM_CMDSYS,
      &READ_CMDSYS, {0, 0, 500}, {500, 0, 500}, OUTCOME_DONE, false, CMDSYS_STATUS_BUDGET_MS},
     &g_app.cmdsys_pending, &g_app.cmdsys_current},
    // The serial commit follows the matching read-back at once.
    {RES_AUTOSLEEP, IDC_PROGRESS_AUTOSLEEP, true, mark_autosleep_unknown,
     {IDS_ERR_AUTOSLEEP_SET, IDS_ERR_AUTOSLEEP_READ, IDS_ERR_AUTOSLEEP_DIFF, change_one_byte, ITEM_AUTOSLEEP,
      &READ_AUTOSLEEP, {1500, 0, 3000}, {500, 0, 3000}, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
     &g_app.autosleep_pending, &g_app.autosleep_current},
    {RES_AUTOSLEEP_OFF, IDC_PROGRESS_AUTOSLEEP_OFF, true, mark_sleep_off_unknown,
     {IDS_ERR_SLEEPOFF_SET, IDS_ERR_SLEEPOFF_READ, IDS_ERR_SLEEPOFF_DIFF, change_one_byte, ITEM_AUTOSLEEP_OFF,
      &READ_AUTOSLEEP_OFF, {1500, 1500, 3000}, {500, 0, 3000}, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
     &g_app.sleep_off_pending, &g_app.sleep_off_current},
    {RES_POWERSAVE, IDC_PROGRESS_POWERSAVE, true, mark_powersave_unknown,
     {IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF, change_powersave, ITEM_SHARED_08,
      &READ_POWERSAVE, {1500, 1500, 3000}, {500, 0, 3000}, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
     &g_app.powersave_pending, &g_app.powersave_current},
    {RES_DEVNAME, IDC_PROGRESS_DEVNAME, true, mark_devname_unknown,
     {IDS_ERR_DEVNAME_SET, IDS_ERR_DEVNAME_READ, IDS_ERR_DEVNAME_DIFF, change_devname, ITEM_DEVNAME, NULL,
      {1500, 1500, 3000}, {500, 0, 3000}, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
     NULL, NULL},
    // The PIN state is kept after a later step fails, so nothing is marked.
    {RES_PINCODE, IDC_PROGRESS_PINCODE, true, NULL,
     {IDS_ERR_PINCODE_SET, IDS_ERR_PINCODE_READ, IDS_ERR_PINCODE_DIFF, change_pin, ITEM_PIN_STATE,
      &READ_PIN_STATE, {1500, 1500, 3000}, {500, 0, 3000}, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
     &g_app.pin_state_pending, &g_app.pin_state_current},
    // A serial change rests another 500 ms after the commit.
    {RES_DEVICEFIND, IDC_PROGRESS_DEVICEFIND, true, mark_find_unknown,
     {IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF, change_find, ITEM_SHARED_08,
      &READ_FIND, {1500, 1500, 3500}, {500, 0, 3000}, OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
     &g_app.find_pending, &g_app.find_current},
};

void report_open_progress(void *context, SerialEvent event)
{
    static_cast<ChangeObserver *>(context)->progress(event == SERIAL_EVENT_OPENED ? 10 : 20);
}

// The outcome carries the error code of the step that ended the change,
// which is the calling thread's last error at this point.
ChangeOutcome outcome(const OperationResult &r)
{
    const ChangeOutcome result = {static_cast<WPARAM>(r.code), r.text_id, GetLastError(), r.unsaved};
    return result;
}

// The change over the queue's serial device, opened and closed here with
// the system error code of the step that ended it kept across the close.
OperationResult serial_change(const ChangeSpec &change, ChangeRun &run, SerialStep *open_failed)
{
    HANDLE port = serial_open(g_app.port_kind, g_app.port_name, open_failed, report_open_progress, run.observer);
    if (port == INVALID_HANDLE_VALUE) {
        const OperationResult failed = {OUTCOME_FAILED, serial_open_failure_id(*open_failed), false};
        return failed;
    }
    OperationResult r = {OUTCOME_FAILED, OPERATION_IDS.status, false};
    if (serial_refresh_line(port, SERIAL_BAUD)) {
        SerialLine serial(port);
        DeviceLink d = serial_link(serial.line);
        run.d = &d;
        r = run_change(change.device, run);
    }
    const DWORD error = GetLastError();
    serial_close(port);
    SetLastError(error);
    return r;
}

// What the change learned, into g_app.
void store(const ChangeSpec &change, const ChangeValues &values)
{
    if (values.current_known && change.current != NULL)
        *change.current = values.current;
    if (values.text_matched)
        lstrcpynA(g_app.devname_current, g_app.devname_pending, TEXT_MAX);
    if (values.autosleep_known)
        g_app.autosleep_current = values.autosleep;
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

const OperationIds OPERATION_IDS = {IDS_ERR_STATUS, IDS_ERR_MODEL, IDS_FIRMWARE_ASK, IDS_CHANGE_STOPPED};

const ChangeSpec &change_spec(Change change)
{
    return CHANGES[change];
}

ChangeOutcome perform_change(Change change, ChangeObserver &observer)
{
    const ChangeSpec &spec = CHANGES[change];
    ChangeValues values = {};
    values.pending = spec.pending != NULL ? *spec.pending : 0;
    values.pending_text = change == CHANGE_DEVNAME ? g_app.devname_pending : g_app.pin_code;
    ChangeRun run = {NULL, &tick_clock(), &observer, &values, OPERATION_IDS, {}};
    OperationResult r;
    if (g_app.port_kind == PORT_USB) {
        DeviceLink d = usb_link();
        run.d = &d;
        r = run_change(spec.device, run);
    } else {
        SerialStep step = SERIAL_OK;
        r = serial_change(spec, run, &step);
    }
    store(spec, values);
    return outcome(r);
}

void mark_change_unknown(Change change)
{
    if (CHANGES[change].mark_unknown != NULL)
        CHANGES[change].mark_unknown();
}
