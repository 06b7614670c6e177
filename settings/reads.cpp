#include "settings/reads.h"

#include "link/port_switch.h"
#include "link/queue_printer.h"
#include "resources/resource.h"
#include "settings/messages.h"

const ByteRead READ_POWEROFF = {SETTING_POWEROFF};
const ByteRead READ_CMDSYS = {SETTING_CMDSYS};
const ByteRead READ_AUTOSLEEP = {SETTING_AUTOSLEEP};
const ByteRead READ_AUTOSLEEP_OFF = {SETTING_AUTOSLEEP_OFF};
const ByteRead READ_POWERSAVE = {SETTING_POWERSAVE};
const ByteRead READ_PIN_STATE = {SETTING_PIN};
const ByteRead READ_FIND = {SETTING_DEVICEFIND};
const TextRead READ_DEVNAME = {SETTING_DEVNAME};
const TextRead READ_ADDRESS = {SETTING_ADDRESS};

namespace {

// The read between the port switch and its restore: 1 with the value, else
// 0 with *error as for read_byte_quietly.
int read_on_queue(SettingId setting, SettingValue &value, DWORD *error)
{
    if (g_app.port_kind == PORT_UNSUPPORTED) {
        *error = 0;
        return 0;
    }
    PortSwitch port;
    if (!port.take()) {
        *error = port.refusal();
        return 0;
    }
    QueuePrinter printer(g_app.port_kind, g_app.port_name);
    const ReadResult r = read_setting(printer, queue_target(g_app.port_kind, g_app.model_code), setting);
    *error = r.result.system_error;
    value = r.value;
    return r.value.known;
}

}  // namespace

int read_setting_for_page(HWND page, SettingId setting, SettingValue &value)
{
    if (g_app.port_kind == PORT_UNSUPPORTED) {
        show_error_text(page, IDS_READ_UNSUPPORTED);
        return 0;
    }
    DWORD error = 0;
    const int ok = read_on_queue(setting, value, &error);
    if (!ok && refusal_text(error) != 0)
        show_error_text(page, refusal_text(error));
    else if (!ok)
        show_formatted(page, IDS_READ_FAILED, error, MB_ICONERROR);
    return ok;
}

int read_byte_quietly(const ByteRead &read, DWORD *dst, DWORD *error)
{
    SettingValue value = {};
    if (!read_on_queue(read.setting, value, error))
        return 0;
    *dst = value.number;
    return 1;
}

int read_text_quietly(const TextRead &read, char dst[TEXT_MAX], DWORD *error)
{
    SettingValue value = {};
    if (!read_on_queue(read.setting, value, error))
        return 0;
    lstrcpynA(dst, value.text, TEXT_MAX);
    return 1;
}
