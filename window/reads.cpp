#include "window/reads.h"

#include "resources/resource.h"
#include "win32/app_state.h"
#include "win32/port_switch.h"
#include "win32/queue_printer.h"
#include "window/messages.h"

namespace {

// The read between the port switch and its restore: 1 with the value, else
// 0 with the failed step's system error code in *error, or the switch's
// refusal (win32/port_redirect.h), when nothing was read.
int read_on_queue(SettingId setting, SettingValue &value, DWORD *error)
{
    PortSwitch port;
    if (!port.take()) {
        *error = port.refusal();
        return 0;
    }
    QueuePrinter printer;
    const ReadResult r = read_setting(printer, started_queue_target(), setting);
    *error = r.result.system_error;
    value = r.value;
    return r.value.known;
}

}  // namespace

int read_setting_for_page(HWND page, SettingId setting, SettingValue &value)
{
    if (g_app.port_kind == PORT_UNSUPPORTED) {
        show_error_text(page, IDS_READ_UNSUPPORTED);
        return 0;
    }
    DWORD error = 0;
    const int ok = read_on_queue(setting, value, &error);
    if (!ok && refusal_text(error) != 0)
        show_error_text(page, refusal_text(error));
    else if (!ok)
        show_formatted(page, IDS_READ_FAILED, error, MB_ICONERROR);
    return ok;
}
