#include "window/reset.h"

#include "resources/resource.h"
#include "win32/app_state.h"
#include "win32/port_switch.h"
#include "window/device_read.h"
#include "window/failure_texts.h"
#include "window/messages.h"
#include "window/pages.h"
#include "window/progress.h"

namespace {

// The reset's commands bring no reply: the read after them is what shows
// that the printer was there to take them. A printer that another run
// holds by then is not read, and was there.
void reset_usb_printer(HWND main_window)
{
    if (run_reset_dialog(main_window, PAGES_VIEW) != IDOK)
        return;
    const UINT failed = reset_reread_failure_text(read_into_pages(main_window));
    if (failed != 0)
        show_formatted(main_window, failed, GetLastError(), MB_ICONERROR);
    else
        show_information(main_window, IDS_RESET_DONE, MB_OK);
}

// The queue has its own port back before the message, as after every
// exchange.
void reset_serial_printer(HWND main_window)
{
    PortSwitch port;
    if (!port.take()) {
        show_error_text(main_window, refusal_text(port.refusal()));
        return;
    }
    const INT_PTR result = run_reset_dialog(main_window, PAGES_VIEW);
    port.release();
    if (result == IDOK)
        show_information(main_window, IDS_RESET_DONE, MB_OK);
    else if (result == IDCANCEL)
        show_information(main_window, IDS_RESET_DONE_SERIAL, MB_OK);
}

}  // namespace

void factory_reset(HWND main_window)
{
    if (show_question(main_window, IDS_RESET_ASK) != IDYES)
        return;
    switch (g_app.port_kind) {
    case PORT_USB:
        reset_usb_printer(main_window);
        break;
    case PORT_ALIAS_COM:
    case PORT_COM:
        reset_serial_printer(main_window);
        break;
    case PORT_UNSUPPORTED:
        show_error_text(main_window, IDS_RESET_UNSUPPORTED);
        break;
    }
}
