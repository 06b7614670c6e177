#include "window/progress_run.h"

#include "resources/resource.h"
#include "win32/app_state.h"
#include "win32/queue_printer.h"
#include "window/failure_texts.h"
#include "window/messages.h"
#include "window/worker_thread.h"

namespace {

HWND dialog_of(const ProgressRun &run)
{
    WaitForSingleObject(run.dialog_made, INFINITE);
    return run.dialog;
}

// Under the lock, so that a percent kept for the dialog reaches it before
// any told after it.
void tell_progress(ProgressRun &run, int percent)
{
    AcquireSRWLockExclusive(&run.told_lock);
    if (run.dialog != NULL)
        PostMessageA(run.dialog, WM_WORKER, WORKER_PROGRESS, percent);
    else if (!run.dialog_known)
        run.untold_percent = percent;
    ReleaseSRWLockExclusive(&run.told_lock);
}

// The progress dialog's side of an operation: progress goes to the dialog
// as messages, the firmware question is a box that the dialog owns, and a
// reset's re-read goes to the run's view.
class DialogView : public SessionView {
public:
    explicit DialogView(ProgressRun &run) : run_(run) {}
    void progress(int percent) override { tell_progress(run_, percent); }
    bool go_on_with_old_firmware() override
    {
        return show_information(dialog_of(run_), IDS_FIRMWARE_ASK, MB_OKCANCEL) == IDOK;
    }
    void told(SettingId setting, FillPhase phase, const SettingValue &value) override
    {
        run_.refusals->told(setting, phase, value);
    }

private:
    ProgressRun &run_;
};

}  // namespace

void start_worker(ProgressRun &run)
{
    run.dialog_made = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (!run.dialog_made) {
        run.start_error = GetLastError();
        return;
    }
    if (!run.port.take())
        return;
    if (g_app.port_kind != PORT_USB && g_app.port_kind != PORT_ALIAS_COM && g_app.port_kind != PORT_COM)
        return;
    run.worker = start_on_worker(run.worker_proc, &run);
    if (run.worker == NULL)
        run.start_error = GetLastError();
}

void dialog_made(ProgressRun &run, HWND dialog)
{
    AcquireSRWLockExclusive(&run.told_lock);
    run.dialog = dialog;
    run.dialog_known = true;
    if (dialog != NULL && run.untold_percent != 0)
        PostMessageA(dialog, WM_WORKER, WORKER_PROGRESS, run.untold_percent);
    ReleaseSRWLockExclusive(&run.told_lock);
    if (run.dialog_made)
        SetEvent(run.dialog_made);
}

// The window's thread may wait here outside any message loop, when the
// dialog could not be made: what the worker sends it meanwhile (a serial
// reset's re-read fills the pages) is let through, or each would wait for
// the other for good.
void end_worker(ProgressRun &run)
{
    if (run.worker) {
        MSG sent;
        while (MsgWaitForMultipleObjects(1, &run.worker, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1)
            PeekMessageA(&sent, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        WaitForSingleObject(run.worker, INFINITE);
        CloseHandle(run.worker);
        run.worker = NULL;
    }
    if (run.dialog_made)
        CloseHandle(run.dialog_made);
    run.dialog_made = NULL;
}

DWORD WINAPI change_worker(LPVOID param)
{
    ProgressRun &run = *static_cast<ProgressRun *>(param);
    DialogView view(run);
    QueuePrinter printer;
    run.change = send_change(printer, started_queue_target(), *run.request, view);
    const OperationResult &r = run.change.result;
    PostMessageA(dialog_of(run), WM_WORKER, r.outcome, change_failure_text(run.spec->texts, r.failure));
    return 0;
}

DWORD WINAPI reset_worker(LPVOID param)
{
    ProgressRun &run = *static_cast<ProgressRun *>(param);
    DialogView view(run);
    QueuePrinter printer;
    run.reset = reset_to_factory(printer, started_queue_target(), view);
    const OperationResult &r = run.reset.result;
    PostMessageA(dialog_of(run), WM_WORKER, r.outcome, reset_failure_text(r.failure));
    return 0;
}

