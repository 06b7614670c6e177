#include "settings/reset.h"

#include "link/link.h"
#include "protocol/commands.h"
#include "resources/resource.h"
#include "settings/change.h"
#include "settings/reads.h"

namespace {

enum { REREAD_PAUSE_MS = 1500, FIRMWARE_GATE_TIMEOUT_MS = 2000 };

void report_open_progress(void *context, SerialEvent event)
{
    const ResetHooks &hooks = *static_cast<const ResetHooks *>(context);
    hooks.progress(hooks.context, event == SERIAL_EVENT_OPENED ? 5 : 10);
}

// The printer takes its time to store the factory values: five steps of a
// second after the commit.
void settle(const ResetHooks &hooks)
{
    for (int percent = 50; percent <= 90; percent += 10) {
        tick_clock().wait(1000);
        hooks.progress(hooks.context, percent);
    }
    hooks.progress(hooks.context, 100);
}

template <std::size_t N>
int send_on(Line &line, const unsigned char (&command)[N])
{
    return line_send(line, command, N, COMMAND_TIMEOUT_MS);
}

int reset_on(HANDLE port, Line &line, const ResetHooks &hooks, UINT *message)
{
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_serial(port, line, SERIAL_BAUD, status))
        return fail(message, IDS_ERR_STATUS);
    hooks.progress(hooks.context, 20);
    if (!check_model(status, g_app.model_code))
        return fail(message, IDS_ERR_MODEL);
    line.transport->discard();
    send_on(line, CMD_MODE_SWITCH);
    hooks.progress(hooks.context, 30);
    if (!send_on(line, CMD_FACTORY_RESET))
        return fail(message, IDS_ERR_RESET);
    hooks.progress(hooks.context, 40);
    tick_clock().wait(REREAD_PAUSE_MS);
    // A setting that cannot be read shows the placeholder; the reset goes
    // on.
    fill_sequence(&line, hooks.reread);
    tick_clock().wait(REREAD_PAUSE_MS);
    if (!send_on(line, CMD_COMMIT)) {
        // The values just read may be gone with the reset that was not
        // committed.
        fill_unknown(hooks.reread);
        return fail(message, IDS_ERR_RESET);
    }
    settle(hooks);
    return 1;
}

WorkerCode failed(UINT *message, UINT id)
{
    *message = id;
    return WORKER_FAILED;
}

int send_usb(const unsigned char (&command)[3])
{
    return send_on(usb_line(g_app.port_name), command);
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
    int ok = 0;
    {
        SerialLine serial(port);
        ok = reset_on(port, serial.line, hooks, message);
    }
    const DWORD error = GetLastError();
    serial_close(port);
    SetLastError(error);
    return ok ? WORKER_DONE_SERIAL : WORKER_FAILED;
}

WorkerCode reset_usb(const ResetHooks &hooks, UINT *message)
{
    *message = 0;
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_usb(g_app.port_name, status, USB_STATUS_BUDGET_MS))
        return failed(message, IDS_ERR_STATUS);
    hooks.progress(hooks.context, 30);
    if (!check_model(status, g_app.model_code))
        return failed(message, IDS_ERR_MODEL);
    switch (firmware_check(g_app.port_name, FIRMWARE_GATE_TIMEOUT_MS)) {
    case FIRMWARE_ASK:
        if (!hooks.old_firmware_go_on(hooks.context))
            return WORKER_STOPPED;
        break;
    case FIRMWARE_REFUSED:
        byte_usb_read(READ_AUTOSLEEP, g_app.port_name, &g_app.autosleep_current, COMMAND_TIMEOUT_MS);
        *message = IDS_RESET_STOPPED;
        return WORKER_STOPPED;
    }
    hooks.progress(hooks.context, 20);
    if (!send_usb(CMD_FACTORY_RESET))
        return failed(message, IDS_ERR_RESET);
    hooks.progress(hooks.context, 40);
    if (!send_usb(CMD_COMMIT))
        return failed(message, IDS_ERR_RESET);
    settle(hooks);
    return WORKER_DONE;
}
