#include "settings/fill.h"

#include "link/port_switch.h"
#include "link/queue_printer.h"
#include "settings/app_fill.h"
#include "state/app_state.h"

namespace {

// Where each setting's value lives in g_app: a number or a text.
struct Slot {
    DWORD *number;
    char *text;
};

// Indexed by FillStep, so rows must keep that enum's order; exactly one pointer per row is set.
const Slot SLOTS[FILL_STEPS] = {
    {&g_app.poweroff_current, NULL},  {&g_app.cmdsys_current, NULL},   {&g_app.autosleep_current, NULL},
    {&g_app.sleep_off_current, NULL}, {&g_app.powersave_current, NULL}, {NULL, g_app.devname_current},
    // Unknown rather than 0 after a failed read: 0 is the state "with a PIN
    // code", which a failed read says nothing about.
    {&g_app.pin_state_current, NULL}, {&g_app.find_current, NULL},     {NULL, g_app.address},
};

}  // namespace

void store_and_tell(const FillView &view, SettingId setting, FillPhase phase, const SettingValue &value)
{
    const Slot &slot = SLOTS[setting];
    if (phase == FILL_BEFORE) {
        if (slot.number != NULL)
            *slot.number = VALUE_UNKNOWN;
        else
            lstrcpynA(slot.text, g_app.placeholder, TEXT_MAX);
    } else if (phase == FILL_READ) {
        if (slot.number != NULL)
            *slot.number = value.number;
        else
            lstrcpynA(slot.text, value.text, TEXT_MAX);
    }
    if (view.tell != NULL)
        view.tell(view.context, static_cast<FillStep>(setting), phase);
}

int read_whole_device(const FillView &view, DWORD *why, int *settings_read)
{
    PortSwitch port;
    if (!port.take()) {
        *why = port.refusal();
        return 0;
    }
    AppFillView into_app(view);
    QueuePrinter printer(g_app.port_kind, g_app.port_name);
    const FillResult fill = read_every_setting(printer, queue_target(g_app.port_kind, g_app.model_code), into_app);
    if (settings_read != NULL)
        *settings_read = fill.settings_read;
    return 1;
}
