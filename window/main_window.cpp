#include "window/main_window.h"

#include <commctrl.h>

#include "resources/resource.h"
#include "win32/app_state.h"
#include "win32/port_redirect.h"
#include "window/centre.h"
#include "window/device_read.h"
#include "window/messages.h"
#include "window/page_tabs.h"
#include "window/shown_settings.h"
#include "window/window_commands.h"
#include "window/window_keys.h"
#include "window/window_menus.h"

namespace {

// Posted to itself when the main window opens: the read runs once the
// window can be seen.
const UINT WM_OPENING_READ = WM_APP + 2;

void set_title(HWND dialog)
{
    char format[TEXT_MAX];
    // wsprintfA writes at most 1024 characters.
    char title[1025];
    LoadStringA(g_app.resources, IDS_MAIN_TITLE, format, TEXT_MAX);
    if (format_takes(format, "%s"))
        wsprintfA(title, format, g_app.driver_name);
    else
        lstrcpynA(title, format, sizeof title);
    SetWindowTextA(dialog, title);
}

// SHOWN is the record the main window keeps for its pages.
void open_main(HWND dialog, ShownSettings *shown)
{
    centre_window(dialog, GetDesktopWindow());
    SetClassLongPtrA(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(LoadIconA(g_app.resources, RES_ICON)));
    LoadStringA(g_app.resources, IDS_PLACEHOLDER, shown->placeholder, TEXT_MAX);
    set_title(dialog);
    create_page_tabs(dialog, shown);
    SetFocus(g_app.tab);
    add_about_to_system_menu(dialog);
    watch_window_keys();
    PostMessageA(dialog, WM_OPENING_READ, 0, 0);
}

void run_opening_read(HWND dialog)
{
    ShowWindow(dialog, SW_SHOW);
    RedrawWindow(dialog, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    read_into_pages(dialog);
}

// The session may end from the question on, and the program with it: a
// switched queue must not wait for a restore that may never come.
INT_PTR on_session_end(HWND dialog, UINT msg, WPARAM wparam)
{
    if (msg == WM_QUERYENDSESSION || wparam) {
        session_may_end();
    } else {
        session_goes_on();
    }
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, msg == WM_QUERYENDSESSION);
    return TRUE;
}

INT_PTR CALLBACK main_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        open_main(dialog, reinterpret_cast<ShownSettings *>(lparam));
        return FALSE;
    case WM_NOTIFY: {
        const NMHDR *header = reinterpret_cast<const NMHDR *>(lparam);
        if (header->hwndFrom == g_app.tab && header->code == TCN_SELCHANGE) {
            show_page(static_cast<int>(SendMessageA(g_app.tab, TCM_GETCURSEL, 0, 0)));
        }
        return TRUE;
    }
    case WM_RBUTTONDOWN:
        show_popup_menu(dialog, lparam);
        return TRUE;
    case WM_CONTEXTMENU:
        show_keyboard_menu(dialog, lparam);
        return TRUE;
    case WM_SYSCOMMAND:
        return on_system_command(dialog, wparam);
    case WM_DESTROY:
        stop_watching_window_keys();
        return FALSE;
    case WM_COMMAND:
        return on_window_command(dialog, wparam, lparam);
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
        return on_session_end(dialog, msg, wparam);
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_OPENING_READ:
        run_opening_read(dialog);
        return TRUE;
    case WM_FILL:
        fill_setting_page(static_cast<SettingId>(wparam), *reinterpret_cast<const SettingTold *>(lparam));
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

void run_main_window(void)
{
    ShownSettings shown = {};
    DialogBoxParamA(g_app.resources, RES_MAIN, nullptr, main_proc, reinterpret_cast<LPARAM>(&shown));
}
