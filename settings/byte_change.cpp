#include "settings/change.h"

#include "link/link.h"
#include "resources/resource.h"
#include "state/app_state.h"

bool is_serial(const Wire &t)
{
    return t.serial != NULL;
}

int transport_write(const Wire &t, const void *bytes, DWORD len)
{
    Line &line = is_serial(t) ? *t.serial : usb_line(g_app.port_name);
    return line_send(line, static_cast<const unsigned char *>(bytes), len, COMMAND_TIMEOUT_MS);
}

// A USB read is a whole USB read with its own status request, and its own
// mode switch unless the read says otherwise; on a serial port the open
// connection is used as it is.
int transport_read_byte(const Wire &t, const ByteRead &read, DWORD *dst)
{
    if (!is_serial(t))
        return byte_usb_read(read, g_app.port_name, dst, COMMAND_TIMEOUT_MS);
    return byte_exchange(*t.serial, read, dst, COMMAND_TIMEOUT_MS);
}

int fail(UINT *error_id, UINT id)
{
    *error_id = id;
    return 0;
}

static const ChangeWaits &waits_of(const ChangeSpec &change, const Wire &t)
{
    return is_serial(t) ? change.serial_waits : change.usb_waits;
}

int send_set(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, const unsigned char *command,
             DWORD len, int percent, UINT *error_id)
{
    if (!transport_write(t, command, len))
        return fail(error_id, change.error_set);
    observer.progress(percent);
    tick_clock().wait(waits_of(change, t).after_set);
    return 1;
}

int set_byte_and_confirm(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, DWORD byte,
                         int percent, UINT *error_id)
{
    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_set_byte(change.item, byte, command));
    if (!send_set(change, observer, t, command, len, percent, error_id))
        return 0;
    DWORD value = 0;
    if (!transport_read_byte(t, *change.readback, &value))
        return fail(error_id, change.error_readback);
    if (!readback_matches(value, *change.pending))
        return fail(error_id, change.error_mismatch);
    *change.current = value;
    return 1;
}

int finish_change(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, int percent, UINT *error_id)
{
    const ChangeWaits &waits = waits_of(change, t);
    observer.progress(percent);
    tick_clock().wait(waits.after_readback);
    if (item_spec(change.item).commit && !transport_write(t, CMD_COMMIT, sizeof CMD_COMMIT))
        return fail(error_id, change.error_readback);
    tick_clock().wait(waits.at_end);
    observer.progress(100);
    return 1;
}

static int change_byte_to(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, DWORD byte,
                          UINT *error_id)
{
    return set_byte_and_confirm(change, observer, t, byte, 50, error_id)
           && finish_change(change, observer, t, 70, error_id);
}

int change_one_byte(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id)
{
    return change_byte_to(change, observer, t, *change.pending, error_id);
}

// kept is the half of the shared byte that the change leaves as it is,
// read with its own read; the pending value is the other half.
static int change_shared_byte(const ChangeSpec &change, ChangeObserver &observer, const Wire &t,
                              const ByteRead &kept, bool pending_is_flag, UINT *error_id)
{
    // Not being able to learn the stored byte means the printer does not
    // answer as it should: the status message says so.
    DWORD other = 0;
    if (!transport_read_byte(t, kept, &other))
        return fail(error_id, IDS_ERR_STATUS);
    const DWORD byte = pending_is_flag ? encode_shared_byte(*change.pending, other)
                                       : encode_shared_byte(other, *change.pending);
    return change_byte_to(change, observer, t, byte, error_id);
}

int change_powersave(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id)
{
    return change_shared_byte(change, observer, t, READ_FIND_IN_CHANGE, false, error_id);
}

int change_find(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id)
{
    return change_shared_byte(change, observer, t, READ_POWERSAVE, true, error_id);
}
