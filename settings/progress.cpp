#include "settings/progress.h"

#include <commctrl.h>

#include "link/port_redirect.h"
#include "resources/resource.h"
#include "settings/centre.h"
#include "settings/change.h"
#include "settings/messages.h"
#include "settings/reset.h"
#include "state/app_state.h"

namespace {

// The factory reset's dialog. Only its template, bar, codes and the message
// of a worker that could not start count: the reset has no body, item or
// value of its own, and marks nothing after a failure.
const ChangeSpec INIT_SPEC = {
    RES_INIT, IDC_PROGRESS_INIT, true, NULL,
    {IDS_ERR_RESET, IDS_ERR_RESET, IDS_ERR_RESET, NULL, ITEM_POWEROFF, NULL, {0, 0, 0}, {0, 0, 0},
     OUTCOME_DONE_SERIAL, true, USB_STATUS_BUDGET_MS},
    NULL, NULL};

// The change of the one progress dialog that can be open, set before the
// dialog starts its worker and unchanged until the dialog has ended.
Change s_change_id;
const ChangeSpec *s_change;
HWND s_page;

// The thread procedures the open dialog starts, by port kind.
struct Workers {
    LPTHREAD_START_ROUTINE serial;
    LPTHREAD_START_ROUTINE usb;
};
const Workers *s_workers;

// Where the serial reset's re-read shows what it reads.
FillView s_reread;

// Where a refused change shows the AUTOSLEEP value read again.
FillView s_refusals;

// The system error code of the step that ended the worker. The dialog
// thread's own last error says nothing about a step on another thread, so
// the worker leaves its own here before its final message; the dialog reads
// it only after the worker thread has ended.
DWORD s_worker_error;
// Whether a change that failed may have left its value in the printer
// uncommitted, kept alike.
bool s_worker_unsaved;

// Whether the dialog switched the queue's port and holds its lock. A dialog
// that started no worker ends on the user's command and must let go then.
bool s_port_held;

void let_go_of_port(void)
{
    if (s_port_held)
        restore_port();
    s_port_held = false;
}

// The worker's last message, with the error code of the step that ended it.
DWORD post_final(HWND dialog, WPARAM code, LPARAM arg, DWORD error)
{
    s_worker_error = error;
    PostMessageA(dialog, WM_WORKER, code, arg);
    return 0;
}

// The progress dialog's side of a change: progress goes to the dialog as
// messages, and the firmware question is a box that the dialog owns.
class DialogObserver : public ChangeObserver {
public:
    explicit DialogObserver(HWND dialog) : dialog_(dialog) {}
    void progress(int percent) override
    {
        PostMessageA(dialog_, WM_WORKER, WORKER_PROGRESS, percent);
    }
    bool ask(UINT text_id) override { return show_information(dialog_, text_id, MB_OKCANCEL) == IDOK; }

private:
    HWND dialog_;
};

DWORD WINAPI change_worker(LPVOID param)
{
    HWND dialog = static_cast<HWND>(param);
    DialogObserver observer(dialog);
    const ChangeOutcome result = perform_change(s_change_id, observer);
    s_worker_unsaved = result.unsaved;
    return post_final(dialog, result.code, result.text_id, result.error);
}

void post_progress(void *dialog, int percent)
{
    PostMessageA(static_cast<HWND>(dialog), WM_WORKER, WORKER_PROGRESS, percent);
}

// The question is the dialog's, shown from the worker thread.
int ask_old_firmware(void *dialog)
{
    return show_information(static_cast<HWND>(dialog), IDS_FIRMWARE_ASK, MB_OKCANCEL) == IDOK;
}

DWORD run_reset_worker(HWND dialog, WorkerCode (*reset)(const ResetHooks &, UINT *))
{
    const ResetHooks hooks = {post_progress, ask_old_firmware, dialog, s_reread};
    s_worker_unsaved = false;
    UINT message = 0;
    const WorkerCode code = reset(hooks, &message);
    return post_final(dialog, code, message, GetLastError());
}

DWORD WINAPI reset_serial_worker(LPVOID param)
{
    return run_reset_worker(static_cast<HWND>(param), reset_serial);
}

DWORD WINAPI reset_usb_worker(LPVOID param)
{
    return run_reset_worker(static_cast<HWND>(param), reset_usb);
}

// A change runs the same steps on either transport.
const Workers CHANGE_WORKERS = {change_worker, change_worker};
const Workers RESET_WORKERS = {reset_serial_worker, reset_usb_worker};

void mark_unknown(const ChangeSpec &change)
{
    if (change.mark_unknown != NULL)
        change.mark_unknown();
}

INT_PTR on_init(HWND dialog)
{
    const ChangeSpec &change = *s_change;
    DWORD why = 0;
    if (!switch_port_to_file(&why)) {
        show_error_text(dialog, refusal_text(why));
        EndDialog(dialog, RESULT_STOPPED);
        return TRUE;
    }
    s_port_held = true;

    LPTHREAD_START_ROUTINE worker = NULL;
    if (g_app.port_kind == PORT_USB)
        worker = s_workers->usb;
    else if (g_app.port_kind == PORT_ALIAS_COM || g_app.port_kind == PORT_COM)
        worker = s_workers->serial;
    if (worker != NULL) {
        g_app.worker = CreateThread(NULL, 0, worker, dialog, 0, NULL);
        if (g_app.worker == NULL) {
            // No thread means no final message, and a dialog that ignores
            // its commands while a worker is due would never end: report it
            // as a change that could not be sent, and end here.
            const DWORD error = GetLastError();
            let_go_of_port();
            show_formatted(dialog, change.device.error_set, error, MB_ICONERROR);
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
    let_go_of_port();
    const DWORD error = s_worker_error;
    if (code == WORKER_FAILED)
        show_change_failed(dialog, static_cast<UINT>(arg), error, s_worker_unsaved);
    else if (code == WORKER_STOPPED && arg != 0)
        show_formatted(dialog, static_cast<UINT>(arg), error, MB_ICONWARNING);
    CloseHandle(g_app.worker);
    g_app.worker = NULL;
    if (code == WORKER_FAILED)
        mark_unknown(change);
    // A refusal comes with the AUTOSLEEP value read again.
    const FillView &refusals = s_workers == &RESET_WORKERS ? s_reread : s_refusals;
    if (code == WORKER_STOPPED && arg != 0 && refusals.tell != NULL)
        refusals.tell(refusals.context, FILL_AUTOSLEEP, FILL_REREAD);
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
        if (g_app.worker == NULL) {
            let_go_of_port();
            EndDialog(dialog, static_cast<INT_PTR>(wparam));
        }
        return TRUE;
    default:
        if (msg == WM_WORKER)
            return on_worker_message(dialog, wparam, lparam);
        return FALSE;
    }
}

}  // namespace

INT_PTR run_change_dialog(HWND page, Change change)
{
    s_change_id = change;
    s_change = &change_spec(change);
    s_page = page;
    s_workers = &CHANGE_WORKERS;
    const INT_PTR result =
        DialogBoxParamA(g_app.resources, s_change->template_name, page, progress_proc, 0);
    if (result == -1) {
        // No dialog means nothing was sent; a result the page would take
        // for success must not come back.
        mark_change_unknown(change);
        return 0;
    }
    // Such a dialog started no worker and ended on the user's command:
    // nothing was sent, and a page must not say the setting was changed.
    if (g_app.port_kind == PORT_UNSUPPORTED)
        return RESULT_STOPPED;
    return result;
}

void show_refusals_through(const FillView &view)
{
    s_refusals = view;
}

INT_PTR run_reset_dialog(HWND main_window, const FillView &reread)
{
    s_change = &INIT_SPEC;
    s_page = main_window;
    s_workers = &RESET_WORKERS;
    s_reread = reread;
    const INT_PTR result = DialogBoxParamA(g_app.resources, RES_INIT, main_window, progress_proc, 0);
    return result == -1 ? 0 : result;
}
