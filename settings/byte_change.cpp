#include "settings/change.h"

#include "link/link.h"
#include "resources/resource.h"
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

int transport_read_text(const Transport &t, const TextRead &read, char dst[TEXT_MAX])
{
    if (!is_serial(t))
        return text_usb_read(read, g_app.port_name, dst, COMMAND_TIMEOUT_MS);
    return text_exchange(t.serial, read, dst, COMMAND_TIMEOUT_MS);
}

void post_progress(HWND dialog, int percent)
{
    PostMessageA(dialog, WM_WORKER, WORKER_PROGRESS, percent);
}

int fail(UINT *error_id, UINT id)
{
    *error_id = id;
    return 0;
}

static const ChangeWaits &waits_of(const ChangeSpec &change, const Transport &t)
{
    return is_serial(t) ? change.serial_waits : change.usb_waits;
}

int send_set(const ChangeSpec &change, HWND dialog, const Transport &t, const unsigned char *command,
             DWORD len, int percent, UINT *error_id)
{
    if (!transport_write(t, command, len))
        return fail(error_id, change.error_set);
    post_progress(dialog, percent);
    Sleep(waits_of(change, t).after_set);
    return 1;
}

int finish_change(const ChangeSpec &change, HWND dialog, const Transport &t, int percent, UINT *error_id)
{
    const ChangeWaits &waits = waits_of(change, t);
    post_progress(dialog, percent);
    Sleep(waits.after_readback);
    if (item_spec(change.item).commit && !transport_write(t, CMD_COMMIT, sizeof CMD_COMMIT))
        return fail(error_id, change.error_readback);
    Sleep(waits.at_end);
    post_progress(dialog, 100);
    return 1;
}

// Sends sent as the item's byte and wants the value read back to equal the
// pending value.
static int change_byte_to(const ChangeSpec &change, HWND dialog, const Transport &t, DWORD sent,
                          UINT *error_id)
{
    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_set_byte(change.item, sent, command));
    if (!send_set(change, dialog, t, command, len, 50, error_id))
        return 0;
    DWORD value = 0;
    if (!transport_read_byte(t, *change.readback, &value))
        return fail(error_id, change.error_readback);
    if (!readback_matches(value, *change.pending))
        return fail(error_id, change.error_mismatch);
    *change.current = value;
    return finish_change(change, dialog, t, 70, error_id);
}

int change_one_byte(const ChangeSpec &change, HWND dialog, const Transport &t, UINT *error_id)
{
    return change_byte_to(change, dialog, t, *change.pending, error_id);
}

int change_find(const ChangeSpec &change, HWND dialog, const Transport &t, UINT *error_id)
{
    DWORD mode = 0;
    if (!transport_read_byte(t, READ_POWERSAVE, &mode))
        return fail(error_id, IDS_ERR_STATUS);
    return change_byte_to(change, dialog, t, encode_shared_byte(*change.pending, mode), error_id);
}
