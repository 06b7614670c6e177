#include "settings/reset.h"

#include "link/queue_printer.h"
#include "settings/app_fill.h"
#include "settings/failure_texts.h"

namespace {

// The hooks as the session sees them; the re-read goes into g_app first.
class HookView : public SessionView {
public:
    explicit HookView(const ResetHooks &hooks) : hooks_(hooks) {}
    void progress(int percent) override { hooks_.progress(hooks_.context, percent); }
    bool go_on_with_old_firmware() override { return hooks_.old_firmware_go_on(hooks_.context) != 0; }
    void told(SettingId setting, FillPhase phase, const SettingValue &value) override
    {
        store_and_tell(hooks_.reread, setting, phase, value);
    }

private:
    const ResetHooks &hooks_;
};

}  // namespace

WorkerCode reset_queue_printer(const ResetHooks &hooks, UINT *message)
{
    HookView view(hooks);
    QueuePrinter printer(g_app.port_kind, g_app.port_name);
    const ResetResult r = reset_to_factory(printer, queue_target(g_app.port_kind, g_app.model_code), view);
    if (r.autosleep.known)
        g_app.autosleep_current = r.autosleep.number;
    *message = reset_failure_text(r.result.failure);
    SetLastError(r.result.system_error);
    return static_cast<WorkerCode>(r.result.outcome);
}

UINT reset_reread_failure_text(int settings_read)
{
    const OperationResult done = {OUTCOME_DONE, FAILURE_NONE, 0, false};
    return reset_failure_text(reset_after_reread(done, settings_read).failure);
}
