#include "settings/progress.h"

#include <commctrl.h>

#include "link/link.h"
#include "link/port_redirect.h"
#include "resources/resource.h"
#include "settings/centre.h"
#include "settings/change.h"
#include "settings/messages.h"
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

// The row of the one progress dialog that can be open, set before the
// dialog starts its worker and unchanged until the dialog has ended.
const ChangeSpec *s_change;
HWND s_page;

// The system error code of the step that ended the worker. The dialog
// thread's own last error says nothing about a step on another thread, so
// the worker leaves its own here before its final message; the dialog reads
// it only after the worker thread has ended.
DWORD s_worker_error;

DWORD post_final(HWND dialog, WPARAM code, LPARAM arg)
{
    s_worker_error = GetLastError();
    PostMessageA(dialog, WM_WORKER, code, arg);
    return 0;
}

void report_open_progress(void *context, SerialEvent event)
{
    post_progress(static_cast<HWND>(context), event == SERIAL_EVENT_OPENED ? 10 : 20);
}

UINT open_failure_id(SerialStep step)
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

int serial_prologue(HANDLE port, HWND dialog, UINT *error_id)
{
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_serial(port, SERIAL_BAUD, status)) {
        *error_id = IDS_ERR_STATUS;
        return 0;
    }
    post_progress(dialog, 30);
    if (!check_model(status, g_app.model_code)) {
        *error_id = IDS_ERR_MODEL;
        return 0;
    }
    PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    DWORD moved = 0;
    timed_write(port, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, &moved, COMMAND_TIMEOUT_MS);
    return 1;
}

DWORD WINAPI serial_worker(LPVOID param)
{
    HWND dialog = static_cast<HWND>(param);
    const ChangeSpec &change = *s_change;
    SerialStep step = SERIAL_OK;
    HANDLE port = serial_open(g_app.port_kind, g_app.port_name, &step, report_open_progress, dialog);
    if (port == INVALID_HANDLE_VALUE)
        return post_final(dialog, WORKER_FAILED, open_failure_id(step));

    UINT error_id = 0;
    const Transport serial = {port};
    const int ok = serial_prologue(port, dialog, &error_id)
                   && change.body(change, dialog, serial, &error_id);
    const DWORD error = GetLastError();
    serial_close(port);
    SetLastError(error);
    if (!ok)
        return post_final(dialog, WORKER_FAILED, error_id);
    return post_final(dialog, change.serial_done, 0);
}

DWORD WINAPI usb_worker(LPVOID param)
{
    HWND dialog = static_cast<HWND>(param);
    const ChangeSpec &change = *s_change;
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_usb(g_app.port_name, status, change.usb_status_budget_ms))
        return post_final(dialog, WORKER_FAILED, IDS_ERR_STATUS);
    post_progress(dialog, 30);
    if (!check_model(status, g_app.model_code))
        return post_final(dialog, WORKER_FAILED, IDS_ERR_MODEL);
    portlib_write(g_app.port_name, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);

    if (change.firmware_check) {
        const int verdict = firmware_check(g_app.port_name, APPLY_GATE_TIMEOUT_MS);
        if (verdict == FIRMWARE_ASK
            && show_information(dialog, IDS_FIRMWARE_ASK, MB_OKCANCEL) != IDOK)
            return post_final(dialog, WORKER_STOPPED, 0);
        if (verdict == FIRMWARE_REFUSED) {
            byte_usb_read(READ_AUTOSLEEP, g_app.port_name, &g_app.autosleep_current,
                          COMMAND_TIMEOUT_MS);
            return post_final(dialog, WORKER_STOPPED, IDS_CHANGE_STOPPED);
        }
    }

    UINT error_id = 0;
    const Transport usb = {INVALID_HANDLE_VALUE};
    if (!change.body(change, dialog, usb, &error_id))
        return post_final(dialog, WORKER_FAILED, error_id);
    return post_final(dialog, WORKER_DONE, 0);
}

void mark_unknown(const ChangeSpec &change)
{
    if (change.mark_unknown != NULL)
        change.mark_unknown();
}

INT_PTR on_init(HWND dialog)
{
    const ChangeSpec &change = *s_change;
    switch_port_to_file();

    LPTHREAD_START_ROUTINE worker = NULL;
    if (g_app.port_kind == PORT_USB)
        worker = usb_worker;
    else if (g_app.port_kind == PORT_ALIAS_COM || g_app.port_kind == PORT_COM)
        worker = serial_worker;
    if (worker != NULL) {
        g_app.worker = CreateThread(NULL, 0, worker, dialog, 0, NULL);
        if (g_app.worker == NULL) {
            // No thread means no final message, and a dialog that ignores
            // its commands while a worker is due would never end: report it
            // as a change that could not be sent, and end here.
            const DWORD error = GetLastError();
            restore_port();
            show_formatted(dialog, change.error_set, error, MB_ICONERROR);
            mark_unknown(change);
            EndDialog(dialog, 0);
            return TRUE;
        }
    }
    centre_window(dialog, s_page);
    return TRUE;
}

bool is_final(const ChangeSpec &change, WPARAM code)
{
    if (code == WORKER_FAILED || code == WORKER_DONE)
        return true;
    return change.handles_all_codes && (code == WORKER_STOPPED || code == WORKER_DONE_SERIAL);
}

INT_PTR result_of(WPARAM code)
{
    switch (code) {
    case WORKER_STOPPED:
        return RESULT_STOPPED;
    case WORKER_DONE:
        return IDOK;
    case WORKER_DONE_SERIAL:
        return IDCANCEL;
    }
    return 0;
}

INT_PTR on_worker_message(HWND dialog, WPARAM code, LPARAM arg)
{
    const ChangeSpec &change = *s_change;
    if (code == WORKER_PROGRESS) {
        SendDlgItemMessageA(dialog, change.progress_bar, PBM_SETPOS, static_cast<WPARAM>(arg), 0);
        return FALSE;
    }
    if (!is_final(change, code))
        return FALSE;

    WaitForSingleObject(g_app.worker, INFINITE);
    // The queue has its port back before any message: the user may leave
    // the box up for good, or end the program or the session from it.
    restore_port();
    const DWORD error = s_worker_error;
    if (code == WORKER_FAILED)
        show_formatted(dialog, static_cast<UINT>(arg), error, MB_ICONERROR);
    else if (code == WORKER_STOPPED && arg != 0)
        show_formatted(dialog, static_cast<UINT>(arg), error, MB_ICONWARNING);
    CloseHandle(g_app.worker);
    g_app.worker = NULL;
    if (code == WORKER_FAILED)
        mark_unknown(change);
    EndDialog(dialog, result_of(code));
    return TRUE;
}

INT_PTR CALLBACK progress_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return on_init(dialog);
    case WM_COMMAND:
        if (wparam != IDOK && wparam != IDCANCEL)
            return FALSE;
        // A running worker ends the dialog through its final message.
        if (g_app.worker == NULL)
            EndDialog(dialog, static_cast<INT_PTR>(wparam));
        return TRUE;
    default:
        if (msg == WM_WORKER)
            return on_worker_message(dialog, wparam, lparam);
        return FALSE;
    }
}

}  // namespace

INT_PTR run_change(HWND page, Change change)
{
    s_change = &CHANGES[change];
    s_page = page;
    const INT_PTR result =
        DialogBoxParamA(g_app.resources, s_change->template_name, page, progress_proc, 0);
    if (result == -1) {
        // No dialog means nothing was sent; a result the page would take
        // for success must not come back.
        mark_unknown(*s_change);
        return 0;
    }
    // Such a dialog started no worker and ended on the user's command:
    // nothing was sent, and a page must not say the setting was changed.
    if (g_app.port_kind == PORT_UNSUPPORTED)
        return RESULT_STOPPED;
    return result;
}
