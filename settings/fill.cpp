#include "settings/fill.h"

#include "link/link.h"
#include "link/port_redirect.h"
#include "settings/reads.h"
#include "state/app_state.h"

namespace {

// One setting of the fill: a byte read into a number, or a text read into
// a text.
struct Step {
    FillStep step;
    const ByteRead *byte_read;
    DWORD *number;
    const TextRead *text_read;
    char *text;
};

// In the order of the printer traffic. The PIN state is unknown rather than
// 0 after a failed read: 0 is the state "with a PIN code", which a failed
// read says nothing about.
const Step STEPS[FILL_STEPS] = {
    {FILL_POWEROFF, &READ_POWEROFF, &g_app.poweroff_current, NULL, NULL},
    {FILL_CMDSYS, &READ_CMDSYS, &g_app.cmdsys_current, NULL, NULL},
    {FILL_AUTOSLEEP, &READ_AUTOSLEEP, &g_app.autosleep_current, NULL, NULL},
    {FILL_AUTOSLEEP_OFF, &READ_AUTOSLEEP_OFF, &g_app.sleep_off_current, NULL, NULL},
    {FILL_POWERSAVE, &READ_POWERSAVE, &g_app.powersave_current, NULL, NULL},
    {FILL_DEVNAME, NULL, NULL, &READ_DEVNAME, g_app.devname_current},
    {FILL_PIN_STATE, &READ_PIN_STATE, &g_app.pin_state_current, NULL, NULL},
    {FILL_FIND, &READ_FIND, &g_app.find_current, NULL, NULL},
    {FILL_ADDRESS, NULL, NULL, &READ_ADDRESS, g_app.address},
};

// Where the fill reads: the serial connection's line, or the port library
// (usb); neither when nothing is to be read.
struct Source {
    bool usb;
    Line *serial;
};

int read_step(const Source &from, const Step &s)
{
    if (from.usb) {
        if (s.byte_read != NULL)
            return byte_usb_read(*s.byte_read, g_app.port_name, s.number, COMMAND_TIMEOUT_MS);
        return text_usb_read(*s.text_read, g_app.port_name, s.text, COMMAND_TIMEOUT_MS);
    }
    if (from.serial == NULL)
        return 0;
    if (s.byte_read != NULL)
        return byte_exchange(*from.serial, *s.byte_read, s.number, COMMAND_TIMEOUT_MS);
    return text_exchange(*from.serial, *s.text_read, s.text, COMMAND_TIMEOUT_MS);
}

void tell(const FillView &view, FillStep step, FillPhase phase)
{
    if (view.tell != NULL)
        view.tell(view.context, step, phase);
}

void fill_step(const Source &from, const FillView &view, const Step &s)
{
    if (s.number != NULL)
        *s.number = VALUE_UNKNOWN;
    else
        lstrcpynA(s.text, g_app.placeholder, TEXT_MAX);
    tell(view, s.step, FILL_BEFORE);
    tell(view, s.step, read_step(from, s) ? FILL_READ : FILL_UNREAD);
}

}  // namespace

void fill_sequence(Line *serial, const FillView &view)
{
    Source from = {g_app.port_kind == PORT_USB, serial};
    for (const Step &s : STEPS) {
        fill_step(from, view, s);
        // Only the first status request says whether the printer answers.
        if (from.usb && s.step == FILL_POWEROFF && !usb_line(g_app.port_name).status_answered)
            from.usb = false;
    }
}

void fill_unknown(const FillView &view)
{
    const Source none = {false, NULL};
    for (const Step &s : STEPS)
        fill_step(none, view, s);
}

int read_whole_device(const FillView &view)
{
    const bool serial = g_app.port_kind == PORT_ALIAS_COM || g_app.port_kind == PORT_COM;
    if (!switch_port_to_file())
        return 0;
    HANDLE port = serial ? serial_open_checked() : INVALID_HANDLE_VALUE;
    if (port != INVALID_HANDLE_VALUE) {
        {
            SerialLine line(port);
            fill_sequence(&line.line, view);
        }
        serial_close(port);
    } else {
        fill_sequence(NULL, view);
    }
    restore_port();
    return 1;
}
