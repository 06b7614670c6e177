#include "settings/fill.h"

#include "link/link.h"
#include "link/port_redirect.h"
#include "settings/reads.h"
#include "state/app_state.h"

namespace {

// Where each step's value lives in g_app: a number or a text.
struct Slot {
    DWORD *number;
    char *text;
};

const Slot SLOTS[FILL_STEPS] = {
    {&g_app.poweroff_current, NULL},  {&g_app.cmdsys_current, NULL},   {&g_app.autosleep_current, NULL},
    {&g_app.sleep_off_current, NULL}, {&g_app.powersave_current, NULL}, {NULL, g_app.devname_current},
    // Unknown rather than 0 after a failed read: 0 is the state "with a PIN
    // code", which a failed read says nothing about.
    {&g_app.pin_state_current, NULL}, {&g_app.find_current, NULL},     {NULL, g_app.address},
};

void store_and_tell(void *context, FillStep step, FillPhase phase)
{
    AppFill &fill = *static_cast<AppFill *>(context);
    const Slot &slot = SLOTS[step];
    if (phase == FILL_BEFORE) {
        if (slot.number != NULL)
            *slot.number = VALUE_UNKNOWN;
        else
            lstrcpynA(slot.text, g_app.placeholder, TEXT_MAX);
    } else if (phase == FILL_READ) {
        if (slot.number != NULL)
            *slot.number = fill.values.number[step];
        else
            lstrcpynA(slot.text, fill.values.text[step], TEXT_MAX);
    }
    if (fill.view.tell != NULL)
        fill.view.tell(fill.view.context, step, phase);
}

}  // namespace

FillView app_fill_view(AppFill *fill)
{
    const FillView view = {store_and_tell, fill};
    return view;
}

int read_whole_device(const FillView &view, DWORD *why, int *settings_read)
{
    AppFill fill = {};
    fill.view = view;
    const FillView into_app = app_fill_view(&fill);
    const bool serial = g_app.port_kind == PORT_ALIAS_COM || g_app.port_kind == PORT_COM;
    if (!switch_port_to_file(why))
        return 0;
    int read = 0;
    HANDLE port = serial ? serial_open_checked() : INVALID_HANDLE_VALUE;
    if (port != INVALID_HANDLE_VALUE) {
        {
            SerialLine line(port);
            DeviceLink d = serial_link(line.line);
            read = fill_sequence(&d, fill.values, into_app);
        }
        serial_close(port);
    } else if (g_app.port_kind == PORT_USB) {
        DeviceLink d = usb_link();
        read = fill_sequence(&d, fill.values, into_app);
    } else {
        fill_sequence(NULL, fill.values, into_app);
    }
    restore_port();
    if (settings_read != NULL)
        *settings_read = read;
    return 1;
}
