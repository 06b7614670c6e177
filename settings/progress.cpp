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
    RES_INIT, IDC_PROGRESS_INIT, true, NULL, {IDS_ERR_RESET, IDS_ERR_RESET, IDS_ERR_RESET}, NULL, NULL};

// One progress dialog's run: what it was asked, its worker, and what the
// worker leaves for the dialog. The runner keeps it on its stack for as long
// as the dialog is open, and hands it over as the dialog's creation
// parameter, which the dialog keeps as its DWLP_USER.
struct ProgressRun {
    Change change;             // of a change's dialog
    const ChangeSpec *spec;
    HWND owner;
    // Its worker's thread procedure, started on a port kind that reaches
    // the printer.
    LPTHREAD_START_ROUTINE worker_proc;
    // Where a refusal shows the AUTOSLEEP value read again, and, for the
    // reset, where its serial re-read shows what it reads.
    FillView refusals;
    HWND dialog;
    HANDLE worker;             // null while none runs
    // The system error code of the step that ended the worker. The dialog
    // thread's own last error says nothing about a step on another thread,
    // so the worker leaves its own here before its final message; the
    // dialog reads it only after the worker thread has ended.
    DWORD worker_error;
    // Whether a change that failed may have left its value in the printer
    // uncommitted, kept alike.
    bool worker_unsaved;
    // Whether the dialog switched the queue's port and holds its lock. A
    // dialog that started no worker ends on the user's command and must let
    // go then.
    bool port_held;
};

ProgressRun &run_of(HWND dialog)
{
    return *reinterpret_cast<ProgressRun *>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void let_go_of_port(ProgressRun &run)
{
    if (run.port_held)
        restore_port();
    run.port_held = false;
}

// The worker's last message, with the error code of the step that ended it.
DWORD post_final(ProgressRun &run, WPARAM code, LPARAM arg, DWORD error)
{
    run.worker_error = error;
    PostMessageA(run.dialog, WM_WORKER, code, arg);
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
    ProgressRun &run = *static_cast<ProgressRun *>(param);
    DialogObserver observer(run.dialog);
    const ChangeOutcome result = perform_change(run.change, observer);
    run.worker_unsaved = result.unsaved;
    return post_final(run, result.code, result.text_id, result.error);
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

DWORD WINAPI reset_worker(LPVOID param)
{
    ProgressRun &run = *static_cast<ProgressRun *>(param);
    const ResetHooks hooks = {post_progress, ask_old_firmware, run.dialog, run.refusals};
    run.worker_unsaved = false;
    UINT message = 0;
    const WorkerCode code = reset_queue_printer(hooks, &message);
    return post_final(run, code, message, GetLastError());
}

void mark_unknown(const ChangeSpec &change)
{
    if (change.mark_unknown != NULL)
        change.mark_unknown();
}

INT_PTR on_init(HWND dialog, LPARAM param)
{
    SetWindowLongPtrA(dialog, DWLP_USER, param);
    ProgressRun &run = run_of(dialog);
    run.dialog = dialog;
    const ChangeSpec &change = *run.spec;
    DWORD why = 0;
    if (!switch_port_to_file(&why)) {
        show_error_text(dialog, refusal_text(why));
        EndDialog(dialog, RESULT_STOPPED);
        return TRUE;
    }
    run.port_held = true;

    if (g_app.port_kind == PORT_USB || g_app.port_kind == PORT_ALIAS_COM || g_app.port_kind == PORT_COM) {
        run.worker = CreateThread(NULL, 0, run.worker_proc, &run, 0, NULL);
        if (run.worker == NULL) {
            // No thread means no final message, and a dialog that ignores
            // its commands while a worker is due would never end: report it
            // as a change that could not be sent, and end here.
            const DWORD error = GetLastError();
            let_go_of_port(run);
            show_formatted(dialog, change.texts.set, error, MB_ICONERROR);
            mark_unknown(change);
            EndDialog(dialog, 0);
            return TRUE;
        }
    }
    centre_window(dialog, run.owner);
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
    ProgressRun &run = run_of(dialog);
    const ChangeSpec &change = *run.spec;
    if (code == WORKER_PROGRESS) {
        SendDlgItemMessageA(dialog, change.progress_bar, PBM_SETPOS, static_cast<WPARAM>(arg), 0);
        return FALSE;
    }
    if (!is_final(change, code))
        return FALSE;

    WaitForSingleObject(run.worker, INFINITE);
    // The queue has its port back before any message: the user may leave
    // the box up for good, or end the program or the session from it.
    let_go_of_port(run);
    const DWORD error = run.worker_error;
    if (code == WORKER_FAILED)
        show_change_failed(dialog, static_cast<UINT>(arg), error, run.worker_unsaved);
    else if (code == WORKER_STOPPED && arg != 0)
        show_formatted(dialog, static_cast<UINT>(arg), error, MB_ICONWARNING);
    CloseHandle(run.worker);
    run.worker = NULL;
    if (code == WORKER_FAILED)
        mark_unknown(change);
    // A refusal comes with the AUTOSLEEP value read again.
    if (code == WORKER_STOPPED && arg != 0 && run.refusals.tell != NULL)
        run.refusals.tell(run.refusals.context, FILL_AUTOSLEEP, FILL_REREAD);
    EndDialog(dialog, result_of(code));
    return TRUE;
}

INT_PTR CALLBACK progress_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return on_init(dialog, lparam);
    case WM_COMMAND:
        if (wparam != IDOK && wparam != IDCANCEL)
            return FALSE;
        // A running worker ends the dialog through its final message.
        if (run_of(dialog).worker == NULL) {
            let_go_of_port(run_of(dialog));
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

INT_PTR run_change_dialog(HWND page, Change change, const FillView &refusals)
{
    ProgressRun run = {};
    run.change = change;
    run.spec = &change_spec(change);
    run.owner = page;
    run.worker_proc = change_worker;
    run.refusals = refusals;
    const INT_PTR result = DialogBoxParamA(g_app.resources, run.spec->template_name, page, progress_proc,
                                           reinterpret_cast<LPARAM>(&run));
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

INT_PTR run_reset_dialog(HWND main_window, const FillView &reread)
{
    ProgressRun run = {};
    run.spec = &INIT_SPEC;
    run.owner = main_window;
    run.worker_proc = reset_worker;
    run.refusals = reread;
    const INT_PTR result =
        DialogBoxParamA(g_app.resources, RES_INIT, main_window, progress_proc, reinterpret_cast<LPARAM>(&run));
    return result == -1 ? 0 : result;
}
