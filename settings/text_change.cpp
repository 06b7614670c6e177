#include "settings/change.h"
#include "state/app_state.h"

int change_devname(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id)
{
    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_set_text(ITEM_DEVNAME, g_app.devname_pending, command));
    if (!send_set(change, observer, t, command, len, 50, error_id))
        return 0;
    // The whole reply: on a serial port too, where a name reads as its
    // first 12 characters, a longer one is another name.
    unsigned char reply[TEXT_REPLY_SIZE] = {};
    unsigned length = 0;
    if (!text_read_back(t.serial, ITEM_DEVNAME, reply, &length))
        return fail(error_id, change.error_readback);
    if (!text_reply_is(reply, length, g_app.devname_pending))
        return fail(error_id, change.error_mismatch);
    lstrcpynA(g_app.devname_current, g_app.devname_pending, TEXT_MAX);
    return finish_change(change, observer, t, 70, error_id);
}

// Sends the PIN code entered and wants it read back whole: the same length
// and every byte. No copy of the code outlives this function.
static int send_pin_code(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id)
{
    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_set_text(ITEM_PINCODE, g_app.pin_code, command));
    const int sent = send_set(change, observer, t, command, len, 70, error_id);
    wipe(command, sizeof command);
    if (!sent)
        return 0;
    unsigned char reply[TEXT_REPLY_SIZE] = {};
    unsigned length = 0;
    const int read = text_read_back(t.serial, ITEM_PINCODE, reply, &length);
    const bool same = read && text_reply_is(reply, length, g_app.pin_code);
    wipe(reply, sizeof reply);
    if (!read)
        return fail(error_id, change.error_readback);
    if (!same)
        return fail(error_id, change.error_mismatch);
    return 1;
}

int change_pin(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id)
{
    if (!set_byte_and_confirm(change, observer, t, *change.pending, is_serial(t) ? 50 : 60, error_id))
        return 0;
    if (*change.current == 0 && !send_pin_code(change, observer, t, error_id))
        return 0;
    return finish_change(change, observer, t, 80, error_id);
}
