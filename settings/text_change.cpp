#include <string.h>

#include "settings/change.h"
#include "state/app_state.h"

int change_devname(const ChangeSpec &change, HWND dialog, const Transport &t, UINT *error_id)
{
    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_set_text(ITEM_DEVNAME, g_app.devname_pending, command));
    if (!send_set(change, dialog, t, command, len, 50, error_id))
        return 0;
    char name[TEXT_MAX] = {};
    if (!transport_read_text(t, READ_DEVNAME, name))
        return fail(error_id, change.error_readback);
    if (strcmp(name, g_app.devname_pending) != 0)
        return fail(error_id, change.error_mismatch);
    lstrcpynA(g_app.devname_current, name, TEXT_MAX);
    return finish_change(change, dialog, t, 70, error_id);
}

// Sends the PIN code entered and wants a read-back that begins with it;
// what follows those bytes is not looked at. No copy of the code outlives
// this function.
static int send_pin_code(const ChangeSpec &change, HWND dialog, const Transport &t, UINT *error_id)
{
    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_set_text(ITEM_PINCODE, g_app.pin_code, command));
    const int sent = send_set(change, dialog, t, command, len, 70, error_id);
    wipe(command, sizeof command);
    if (!sent)
        return 0;
    char read_back[TEXT_MAX] = {};
    const int read = transport_read_text(t, READ_PIN_CODE, read_back);
    const bool same = read && memcmp(read_back, g_app.pin_code, len - 4) == 0;
    wipe(read_back, sizeof read_back);
    if (!read)
        return fail(error_id, change.error_readback);
    if (!same)
        return fail(error_id, change.error_mismatch);
    return 1;
}

int change_pin(const ChangeSpec &change, HWND dialog, const Transport &t, UINT *error_id)
{
    if (!set_byte_and_confirm(change, dialog, t, *change.pending, is_serial(t) ? 50 : 60, error_id))
        return 0;
    if (*change.current == 0 && !send_pin_code(change, dialog, t, error_id))
        return 0;
    return finish_change(change, dialog, t, 80, error_id);
}
