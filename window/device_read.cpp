#include "window/device_read.h"

#include "win32/port_switch.h"
#include "win32/queue_printer.h"
#include "window/messages.h"
#include "window/pages.h"
#include "window/wait_cursor.h"

namespace {

// Every setting read into the pages between the port switch and its
// restore: how many were read, or -1 with the switch's refusal in *why
// when the port could not be taken, and nothing was sent.
int read_every_setting_into_pages(DWORD *why)
{
    PortSwitch port;
    if (!port.take()) {
        *why = port.refusal();
        return -1;
    }
    QueuePrinter printer;
    return read_every_setting(printer, started_queue_target(), PAGES_VIEW).settings_read;
}

}  // namespace

// A slow USB printer holds the window for up to nine status budgets: the
// hourglass says it is busy. No message is handled meanwhile, so none can
// reset the cursor before the read has ended.
int read_into_pages(HWND owner)
{
    const HCURSOR previous = SetCursor(hourglass());
    DWORD why = 0;
    const int settings_read = read_every_setting_into_pages(&why);
    const DWORD error = GetLastError();
    SetCursor(previous);
    if (settings_read < 0) {
        show_error_text(owner, refusal_text(why));
        return -1;
    }
    SetLastError(error);
    return settings_read;
}
