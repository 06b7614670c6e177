#include "window/window_commands.h"

#include "window/page_tabs.h"
#include "window/pages.h"
#include "window/window_menus.h"

namespace {

// The button that Enter presses when a page's control FOCUS has the focus:
// a push button itself, a field where a value is typed or chosen its Send;
// null for any other control of the page.
HWND enter_button(HWND focus)
{
    const HWND page = page_of(focus);
    const LRESULT code = SendMessageA(focus, WM_GETDLGCODE, 0, 0);
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        return focus;
    }
    const int send = enter_send_button(page_index(page), GetDlgCtrlID(focus));
    return send ? GetDlgItem(page, send) : nullptr;
}

}  // namespace

// The dialog manager hands Enter on a page's focused button to the main
// window, the dialog it works for: it is that button's click, and belongs
// to the page. Enter anywhere else in a page comes as IDOK without a
// control, as does Enter on a button that the mouse gave the focus (it is
// not the default one): it never closes the window. Only a menu command
// comes with no control and no notification, so a button that shares a
// command's number never starts the command.
INT_PTR on_window_command(HWND dialog, WPARAM wparam, LPARAM lparam)
{
    HWND control = reinterpret_cast<HWND>(lparam);
    const WORD id = LOWORD(wparam);
    const HWND focus = GetFocus();
    if (id == IDOK && control == nullptr && page_of(focus)) {
        control = enter_button(focus);
        if (!control || !IsWindowEnabled(control)) {
            return TRUE;
        }
        wparam = MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED);
    }
    const HWND page = page_of(control);
    if (page) {
        SendMessageA(page, WM_COMMAND, wparam, reinterpret_cast<LPARAM>(control));
        return TRUE;
    }
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, 0);
    } else if (HIWORD(wparam) == 0 && control == nullptr) {
        on_menu_command(dialog, id);
    }
    return TRUE;
}
