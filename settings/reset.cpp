#include "settings/reset.h"

#include "link/link.h"
#include "resources/resource.h"
#include "settings/change.h"
#include "settings/reads.h"

namespace {

void report_open_progress(void *context, SerialEvent event)
{
    const ResetHooks &hooks = *static_cast<const ResetHooks *>(context);
    hooks.progress(hooks.context, event == SERIAL_EVENT_OPENED ? 5 : 10);
}

// The hooks as the operation sees them.
class HookObserver : public ChangeObserver {
public:
    explicit HookObserver(const ResetHooks &hooks) : hooks_(hooks) {}
    void progress(int percent) override { hooks_.progress(hooks_.context, percent); }
    bool ask(UINT) override { return hooks_.old_firmware_go_on(hooks_.context) != 0; }

private:
    const ResetHooks &hooks_;
};

// Runs the reset on d with the serial re-read going into g_app and out
// through the hooks' view.
WorkerCode reset_on(DeviceLink &d, const ResetHooks &hooks, UINT *message)
{
    HookObserver observer(hooks);
    ChangeValues values = {};
    ChangeRun run = {&d, &tick_clock(), &observer, &values, OPERATION_IDS, {}};
    AppFill fill = {};
    fill.view = hooks.reread;
    const ResetIds ids = {IDS_ERR_RESET, IDS_RESET_STOPPED, IDS_RESET_UNANSWERED};
    const OperationResult r = run_reset(run, ids, fill.values, app_fill_view(&fill));
    if (values.autosleep_known)
        g_app.autosleep_current = values.autosleep;
    *message = r.text_id;
    return static_cast<WorkerCode>(r.code);
}

}  // namespace

WorkerCode reset_serial(const ResetHooks &hooks, UINT *message)
{
    *message = 0;
    SerialStep step = SERIAL_OK;
    HANDLE port = serial_open(g_app.port_kind, g_app.port_name, &step, report_open_progress,
                              const_cast<ResetHooks *>(&hooks));
    if (port == INVALID_HANDLE_VALUE) {
        *message = serial_open_failure_id(step);
        return WORKER_FAILED;
    }
    WorkerCode code = WORKER_FAILED;
    *message = IDS_ERR_STATUS;
    if (serial_refresh_line(port, SERIAL_BAUD)) {
        SerialLine serial(port);
        DeviceLink d = serial_link(serial.line);
        code = reset_on(d, hooks, message);
    }
    const DWORD error = GetLastError();
    serial_close(port);
    SetLastError(error);
    return code;
}

WorkerCode reset_usb(const ResetHooks &hooks, UINT *message)
{
    *message = 0;
    DeviceLink d = usb_link();
    return reset_on(d, hooks, message);
}
