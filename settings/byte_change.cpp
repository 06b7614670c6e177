#include "settings/change.h"

#include "link/link.h"
#include "state/app_state.h"

bool is_serial(const Transport &t)
{
    return t.serial != INVALID_HANDLE_VALUE;
}

int transport_write(const Transport &t, const void *bytes, DWORD len)
{
    if (!is_serial(t))
        return portlib_write(g_app.port_name, bytes, len, COMMAND_TIMEOUT_MS);
    DWORD moved = 0;
    return timed_write(t.serial, bytes, len, &moved, COMMAND_TIMEOUT_MS);
}

// A USB read-back is a whole USB read with its own status request and mode
// switch; on a serial port the open connection is used as it is.
int transport_read_byte(const Transport &t, const ByteRead &read, DWORD *dst)
{
    if (!is_serial(t))
        return byte_usb_read(read, g_app.port_name, dst, COMMAND_TIMEOUT_MS);
    return byte_exchange(t.serial, read, dst, COMMAND_TIMEOUT_MS);
}

void post_progress(HWND dialog, int percent)
{
    PostMessageA(dialog, WM_WORKER, WORKER_PROGRESS, percent);
}

static int fail(UINT *error_id, UINT id)
{
    *error_id = id;
    return 0;
}

int change_one_byte(const ChangeSpec &change, HWND dialog, const Transport &t, UINT *error_id)
{
    const ChangeWaits &waits = is_serial(t) ? change.serial_waits : change.usb_waits;
    const DWORD pending = *change.pending;

    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_set_byte(change.item, pending, command));
    if (!transport_write(t, command, len))
        return fail(error_id, change.error_set);
    post_progress(dialog, 50);
    Sleep(waits.after_set);

    DWORD value = 0;
    if (!transport_read_byte(t, *change.readback, &value))
        return fail(error_id, change.error_readback);
    if (!readback_matches(value, pending))
        return fail(error_id, change.error_mismatch);
    *change.current = value;
    post_progress(dialog, 70);
    Sleep(waits.after_readback);

    if (item_spec(change.item).commit && !transport_write(t, CMD_COMMIT, sizeof CMD_COMMIT))
        return fail(error_id, change.error_readback);
    Sleep(waits.at_end);
    post_progress(dialog, 100);
    return 1;
}
