#include <string.h>

#include "core/commands.h"
#include "core/status_frame.h"
#include "win32/link.h"

int serial_refresh_line(HANDLE h, DWORD baud)
{
    DWORD errors = 0;
    DCB dcb;
    memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb) || !serial_line_settings(baud, &dcb)) {
        ClearCommError(h, &errors, NULL);
        return 0;
    }
    SetCommState(h, &dcb);
    return 1;
}

int request_status_serial(HANDLE h, Line &line, DWORD baud, unsigned char out[STATUS_REPLY_SIZE])
{
    return serial_refresh_line(h, baud) && line_request_status(line, true, out, serial_status_budget(baud));
}

int request_status_serial_once(HANDLE h, DWORD baud, unsigned char out[STATUS_REPLY_SIZE])
{
    SerialLine serial(h);
    return request_status_serial(h, serial.line, baud, out);
}

int request_status_usb(const char *port_name, unsigned char out[STATUS_REPLY_SIZE], DWORD budget_ms)
{
    return line_request_status(usb_line(port_name), false, out, budget_ms);
}

int query_firmware_version(const char *port_name, DWORD *version, DWORD timeout_ms)
{
    std::uint32_t v = 0;
    const int ok = line_firmware_version(usb_line(port_name), &v, timeout_ms);
    *version = v;
    return ok;
}

int query_apply_gate(const char *port_name, DWORD *flag, DWORD timeout_ms)
{
    std::uint32_t f = 0;
    const int ok = line_apply_gate(usb_line(port_name), &f, timeout_ms);
    if (ok)
        *flag = f;
    return ok;
}

int firmware_check(const char *port_name, DWORD gate_timeout_ms)
{
    return line_firmware_check(usb_line(port_name), gate_timeout_ms);
}
