#include "settings/fill.h"

#include "link/link.h"
#include "link/port_redirect.h"
#include "settings/reads.h"
#include "state/app_state.h"

namespace {

struct ByteStep {
    FillStep step;
    const ByteRead *read;
    DWORD *current;
};

struct TextStep {
    FillStep step;
    const TextRead *read;
    char *current;
};

int read_byte(HANDLE port, const ByteRead &read, DWORD *dst)
{
    if (g_app.port_kind == PORT_USB)
        return byte_usb_read(read, g_app.port_name, dst, COMMAND_TIMEOUT_MS);
    if (port == INVALID_HANDLE_VALUE)
        return 0;
    return byte_exchange(port, read, dst, COMMAND_TIMEOUT_MS);
}

int read_text(HANDLE port, const TextRead &read, char dst[TEXT_MAX])
{
    if (g_app.port_kind == PORT_USB)
        return text_usb_read(read, g_app.port_name, dst, COMMAND_TIMEOUT_MS);
    if (port == INVALID_HANDLE_VALUE)
        return 0;
    return text_exchange(port, read, dst, COMMAND_TIMEOUT_MS);
}

void tell(const FillView &view, FillStep step, FillPhase phase)
{
    if (view.tell != NULL)
        view.tell(view.context, step, phase);
}

void fill_byte(HANDLE port, const FillView &view, const ByteStep &s)
{
    *s.current = VALUE_UNKNOWN;
    tell(view, s.step, FILL_BEFORE);
    tell(view, s.step, read_byte(port, *s.read, s.current) ? FILL_READ : FILL_UNREAD);
}

void fill_text(HANDLE port, const FillView &view, const TextStep &s)
{
    lstrcpynA(s.current, g_app.placeholder, TEXT_MAX);
    tell(view, s.step, FILL_BEFORE);
    tell(view, s.step, read_text(port, *s.read, s.current) ? FILL_READ : FILL_UNREAD);
}

}  // namespace

void fill_sequence(HANDLE port, const FillView &view)
{
    fill_byte(port, view, {FILL_POWEROFF, &READ_POWEROFF, &g_app.poweroff_current});
    fill_byte(port, view, {FILL_CMDSYS, &READ_CMDSYS, &g_app.cmdsys_current});
    fill_byte(port, view, {FILL_AUTOSLEEP, &READ_AUTOSLEEP, &g_app.autosleep_current});
    fill_byte(port, view, {FILL_AUTOSLEEP_OFF, &READ_AUTOSLEEP_OFF, &g_app.sleep_off_current});
    fill_byte(port, view, {FILL_POWERSAVE, &READ_POWERSAVE, &g_app.powersave_current});
    fill_text(port, view, {FILL_DEVNAME, &READ_DEVNAME, g_app.devname_current});
    // Unknown rather than 0 after a failed read: 0 is the state "with a PIN
    // code", which a failed read says nothing about.
    fill_byte(port, view, {FILL_PIN_STATE, &READ_PIN_STATE, &g_app.pin_state_current});
    fill_byte(port, view, {FILL_FIND, &READ_FIND, &g_app.find_current});
    fill_text(port, view, {FILL_ADDRESS, &READ_ADDRESS, g_app.address});
}

int read_whole_device(const FillView &view)
{
    const bool serial = g_app.port_kind == PORT_ALIAS_COM || g_app.port_kind == PORT_COM;
    if (!switch_port_to_file())
        return 0;
    HANDLE port = serial ? serial_open_checked() : INVALID_HANDLE_VALUE;
    fill_sequence(port, view);
    if (port != INVALID_HANDLE_VALUE)
        serial_close(port);
    restore_port();
    return 1;
}
