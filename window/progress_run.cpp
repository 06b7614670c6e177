#include "window/progress_run.h"

#include "resources/resource.h"
#include "win32/queue_printer.h"
#include "window/failure_texts.h"
#include "window/messages.h"

namespace {

// The progress dialog's side of an operation: progress goes to the dialog
// as messages, the firmware question is a box that the dialog owns, and a
// reset's re-read goes to the run's view.
class DialogView : public SessionView {
public:
    explicit DialogView(const ProgressRun &run) : run_(run) {}
    void progress(int percent) override { PostMessageA(run_.dialog, WM_WORKER, WORKER_PROGRESS, percent); }
    bool go_on_with_old_firmware() override
    {
        return show_information(run_.dialog, IDS_FIRMWARE_ASK, MB_OKCANCEL) == IDOK;
    }
    void told(SettingId setting, FillPhase phase, const SettingValue &value) override
    {
        run_.refusals->told(setting, phase, value);
    }

private:
    const ProgressRun &run_;
};

}  // namespace

DWORD WINAPI change_worker(LPVOID param)
{
    ProgressRun &run = *static_cast<ProgressRun *>(param);
    DialogView view(run);
    QueuePrinter printer;
    run.change = send_change(printer, started_queue_target(), *run.request, view);
    const OperationResult &r = run.change.result;
    PostMessageA(run.dialog, WM_WORKER, r.outcome, change_failure_text(run.spec->texts, r.failure));
    return 0;
}

DWORD WINAPI reset_worker(LPVOID param)
{
    ProgressRun &run = *static_cast<ProgressRun *>(param);
    DialogView view(run);
    QueuePrinter printer;
    run.reset = reset_to_factory(printer, started_queue_target(), view);
    const OperationResult &r = run.reset.result;
    PostMessageA(run.dialog, WM_WORKER, r.outcome, reset_failure_text(r.failure));
    return 0;
}

