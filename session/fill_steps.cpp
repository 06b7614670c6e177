#include "session/fill_steps.h"

namespace {

// Through the port library every read makes its own status request. The
// first one says whether the printer answers; a later one that hears
// nothing at all within a status budget says that it has gone. A reply
// that is short, or late for the command system's shorter budget, comes
// from a printer that is there.
bool still_answering(DeviceLink &d, int setting)
{
    if (setting == SETTING_POWEROFF)
        return d.line->status_answered;
    return line_status_heard_within(*d.line, USB_STATUS_BUDGET_MS) != 0;
}

}  // namespace

void fill_in_order(DeviceLink *d, FillResult &fill, SessionView &view)
{
    bool asking = d != nullptr;
    fill.settings_read = 0;
    for (int i = 0; i < SETTING_COUNT; ++i) {
        const SettingId setting = static_cast<SettingId>(i);
        SettingValue &value = fill.values[i];
        value.known = false;
        view.told(setting, FILL_BEFORE, value);
        const bool got = asking && read_into(*d, setting, value);
        fill.settings_read += got;
        view.told(setting, got ? FILL_READ : FILL_UNREAD, value);
        if (asking && d->usb && !still_answering(*d, i))
            asking = false;
    }
}

void fill_unknown(FillResult &fill, SessionView &view)
{
    for (int i = 0; i < SETTING_COUNT; ++i) {
        const SettingId setting = static_cast<SettingId>(i);
        fill.values[i].known = false;
        view.told(setting, FILL_BEFORE, fill.values[i]);
        view.told(setting, FILL_UNREAD, fill.values[i]);
    }
}
