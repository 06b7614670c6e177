#include "window/progress.h"

#include <commctrl.h>

#include "resources/resource.h"
#include "win32/app_state.h"
#include "window/centre.h"
#include "window/change_table.h"
#include "window/messages.h"
#include "window/progress_run.h"

namespace {

// The factory reset's dialog. Only its template, bar and the message
// of a worker that could not start count: the reset has no body, item or
// value of its own, and marks nothing after a failure.
const ChangeSpec INIT_SPEC = {RES_INIT, IDC_PROGRESS_INIT, {IDS_ERR_RESET, IDS_ERR_RESET, IDS_ERR_RESET}};

ProgressRun &run_of(HWND dialog)
{
    return *reinterpret_cast<ProgressRun *>(GetWindowLongPtrA(dialog, DWLP_USER));
}

const OperationResult &result_of_run(const ProgressRun &run)
{
    return run.request != NULL ? run.change.result : run.reset.result;
}

// A change whose worker could not start failed before it sent anything.
void mark_failed(ProgressRun &run, DWORD error)
{
    const OperationResult failed = {OUTCOME_FAILED, FAILURE_SET, error, false};
    run.change.result = failed;
}

// The worker, when one started, tells the dialog from here on.
INT_PTR on_init(HWND dialog, LPARAM param)
{
    SetWindowLongPtrA(dialog, DWLP_USER, param);
    ProgressRun &run = run_of(dialog);
    dialog_made(run, dialog);
    const ChangeSpec &change = *run.spec;
    if (run.start_error != 0) {
        // No thread means no final message, and a dialog that ignores
        // its commands while a worker is due would never end: report it
        // as a change that could not be sent, and end here.
        run.port.release();
        show_formatted(dialog, change.texts.set, run.start_error, MB_ICONERROR);
        mark_failed(run, run.start_error);
        EndDialog(dialog, 0);
        return TRUE;
    }
    if (!run.port.held()) {
        show_error_text(dialog, refusal_text(run.port.refusal()));
        EndDialog(dialog, RESULT_STOPPED);
        return TRUE;
    }
    centre_window(dialog, run.owner);
    return TRUE;
}

// Every outcome ends the dialog: which of them a change can end with is
// its row's business in the settings table, not the dialog's.
bool is_final(WPARAM code)
{
    return code == OUTCOME_FAILED || code == OUTCOME_STOPPED || code == OUTCOME_DONE || code == OUTCOME_DONE_SERIAL;
}

INT_PTR result_of(WPARAM code)
{
    switch (code) {
    case OUTCOME_STOPPED:
        return RESULT_STOPPED;
    case OUTCOME_DONE:
        return IDOK;
    case OUTCOME_DONE_SERIAL:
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
    if (!is_final(code))
        return FALSE;

    end_worker(run);
    // The queue has its port back before any message: the user may leave
    // the box up for good, or end the program or the session from it.
    run.port.release();
    const OperationResult &r = result_of_run(run);
    if (code == OUTCOME_FAILED)
        show_change_failed(dialog, static_cast<UINT>(arg), r.system_error, r.unsaved);
    else if (code == OUTCOME_STOPPED && arg != 0)
        show_formatted(dialog, static_cast<UINT>(arg), r.system_error, MB_ICONWARNING);
    // A refusal comes with the AUTOSLEEP value read again.
    if (code == OUTCOME_STOPPED && arg != 0) {
        const SettingValue &autosleep = run.request != NULL ? run.change.autosleep : run.reset.autosleep;
        run.refusals->told(SETTING_AUTOSLEEP, FILL_REREAD, autosleep);
    }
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
            run_of(dialog).port.release();
            EndDialog(dialog, static_cast<INT_PTR>(wparam));
        }
        return TRUE;
    default:
        if (msg == WM_WORKER)
            return on_worker_message(dialog, wparam, lparam);
        return FALSE;
    }
}

// A dialog that could not be made: the worker, which started before it,
// runs its operation to the end untold, and the run ends as the operation
// did; without a worker nothing was sent.
INT_PTR ended_without_dialog(ProgressRun &run, ChangeResult &result)
{
    const DWORD error = GetLastError();
    const bool ran = run.worker != NULL;
    dialog_made(run, NULL);
    end_worker(run);
    run.port.release();
    if (!ran)
        mark_failed(run, error);
    result = run.change;
    const OperationResult &r = result_of_run(run);
    return ran ? result_of(static_cast<WPARAM>(r.outcome)) : 0;
}

}  // namespace

INT_PTR run_change_dialog(HWND page, const ChangeRequest &request, SessionView &refusals, ChangeResult &result)
{
    ProgressRun run = {};
    run.spec = &change_spec(request.setting);
    run.request = &request;
    run.owner = page;
    run.worker_proc = change_worker;
    run.refusals = &refusals;
    start_worker(run);
    const INT_PTR code = DialogBoxParamA(g_app.resources, run.spec->template_name, page, progress_proc,
                                         reinterpret_cast<LPARAM>(&run));
    if (code == -1)
        return ended_without_dialog(run, result);
    end_worker(run);
    result = run.change;
    // Such a dialog started no worker and ended on the user's command:
    // nothing was sent, and a page must not say the setting was changed.
    if (g_app.port_kind == PORT_UNSUPPORTED)
        return RESULT_STOPPED;
    return code;
}

INT_PTR run_reset_dialog(HWND main_window, SessionView &reread)
{
    ProgressRun run = {};
    run.spec = &INIT_SPEC;
    run.owner = main_window;
    run.worker_proc = reset_worker;
    run.refusals = &reread;
    start_worker(run);
    const INT_PTR result =
        DialogBoxParamA(g_app.resources, RES_INIT, main_window, progress_proc, reinterpret_cast<LPARAM>(&run));
    if (result == -1) {
        ChangeResult unused;
        return ended_without_dialog(run, unused);
    }
    end_worker(run);
    return result;
}
