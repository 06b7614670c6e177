#include "window/window_menus.h"

#include <windowsx.h>

#include "resources/resource.h"
#include "win32/app_state.h"
#include "window/about_box.h"
#include "window/reset.h"

namespace {

// "About..." on the window's system menu. The system keeps the low four
// bits of a system command for itself.
const UINT SYSTEM_ABOUT = 0x0010;

// POINT in screen coordinates.
void track_popup_menu(HWND dialog, POINT point)
{
    HMENU menu = LoadMenuA(g_app.resources, RES_POPMENU);
    if (!menu) {
        return;
    }
    TrackPopupMenu(GetSubMenu(menu, 0), 0, point.x, point.y, 0, dialog, nullptr);
    DestroyMenu(menu);
}

}  // namespace

void add_about_to_system_menu(HWND dialog)
{
    HMENU menu = LoadMenuA(g_app.resources, RES_POPMENU);
    char text[TEXT_MAX] = "";
    if (!menu || !GetMenuStringA(menu, IDM_ABOUT, text, TEXT_MAX, MF_BYCOMMAND)) {
        if (menu)
            DestroyMenu(menu);
        return;
    }
    DestroyMenu(menu);
    HMENU system = GetSystemMenu(dialog, FALSE);
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, SYSTEM_ABOUT, text);
}

void show_popup_menu(HWND dialog, LPARAM lparam)
{
    POINT point = {LOWORD(lparam), HIWORD(lparam)};
    ClientToScreen(dialog, &point);
    track_popup_menu(dialog, point);
}

// Shift+F10 or the menu key, in the main window or passed on by a page or
// a control: the same menu, below the left end of the control that has the
// focus. The mouse's own requests (a point in lParam) are left alone: only
// a right-button press on the window's own area shows the menu. The point
// is two signed 16-bit halves: a 32-bit sender's x and y of -1 arrive as
// 0xFFFFFFFF, not as a 64-bit -1.
void show_keyboard_menu(HWND dialog, LPARAM lparam)
{
    if (GET_X_LPARAM(lparam) != -1 || GET_Y_LPARAM(lparam) != -1) {
        return;
    }
    const HWND focus = GetFocus();
    RECT rect;
    GetWindowRect(focus && IsChild(dialog, focus) ? focus : g_app.tab, &rect);
    track_popup_menu(dialog, POINT{rect.left, rect.bottom});
}

void on_menu_command(HWND dialog, WORD id)
{
    switch (id) {
    case IDM_ABOUT:
        show_about_box(dialog);
        break;
    case IDM_CLOSE:
        EndDialog(dialog, 0);
        break;
    case IDM_FACTORY_RESET:
        factory_reset(dialog);
        break;
    }
}

INT_PTR on_system_command(HWND dialog, WPARAM wparam)
{
    if ((wparam & 0xFFF0) != SYSTEM_ABOUT) {
        return FALSE;
    }
    show_about_box(dialog);
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    return TRUE;
}
