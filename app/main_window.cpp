#include "app/main_window.h"

#include <commctrl.h>

#include "app/device_read.h"
#include "app/reset.h"
#include "link/port_redirect.h"
#include "pages/pages.h"
#include "resources/resource.h"
#include "settings/centre.h"
#include "state/app_state.h"

namespace {

// Posted to itself when the main window opens: the read runs once the
// window can be seen.
const UINT WM_OPENING_READ = WM_APP + 2;

const char *const PAGE_TEMPLATES[4] = {RES_TAB1, RES_TAB2, RES_TAB3, RES_TAB4};
const DLGPROC PAGE_PROCS[4] = {page1_proc, page2_proc, page3_proc, page4_proc};
const UINT TAB_CAPTIONS[4] = {IDS_TAB1, IDS_TAB2, IDS_TAB3, IDS_TAB4};

void set_title(HWND dialog)
{
    char format[TEXT_MAX];
    // wsprintfA writes at most 1024 characters.
    char title[1025];
    LoadStringA(g_app.resources, IDS_MAIN_TITLE, format, TEXT_MAX);
    wsprintfA(title, format, g_app.driver_name);
    SetWindowTextA(dialog, title);
}

void insert_tabs(void)
{
    for (int i = 0; i < 4; ++i) {
        char caption[TEXT_MAX];
        LoadStringA(g_app.resources, TAB_CAPTIONS[i], caption, TEXT_MAX);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        SendMessageA(g_app.tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

void create_pages(HWND dialog)
{
    for (int i = 0; i < 4; ++i) {
        g_app.pages[i] = CreateDialogParamA(g_app.resources, PAGE_TEMPLATES[i], dialog, PAGE_PROCS[i], 0);
    }
}

void place_pages(HWND dialog)
{
    RECT area;
    GetClientRect(g_app.tab, &area);
    SendMessageA(g_app.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(g_app.tab, dialog, reinterpret_cast<POINT *>(&area), 2);
    for (HWND page : g_app.pages) {
        MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    }
}

void show_page(int index)
{
    if (index < 0 || index > 3) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        ShowWindow(g_app.pages[i], i == index ? SW_SHOW : SW_HIDE);
    }
    SetFocus(g_app.tab);
}

void open_main(HWND dialog)
{
    centre_window(dialog, GetDesktopWindow());
    SetClassLongPtrA(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(LoadIconA(g_app.resources, RES_ICON)));
    LoadStringA(g_app.resources, IDS_PLACEHOLDER, g_app.placeholder, TEXT_MAX);
    set_title(dialog);
    g_app.tab = GetDlgItem(dialog, IDC_MAIN_TAB);
    insert_tabs();
    create_pages(dialog);
    place_pages(dialog);
    ShowWindow(g_app.pages[0], SW_SHOW);
    SetFocus(g_app.tab);
    PostMessageA(dialog, WM_OPENING_READ, 0, 0);
}

void run_opening_read(HWND dialog)
{
    ShowWindow(dialog, SW_SHOW);
    RedrawWindow(dialog, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    read_into_pages(dialog);
}

// The page whose control CONTROL is, null for any other window.
HWND page_of(HWND control)
{
    const HWND parent = control ? GetParent(control) : nullptr;
    for (HWND page : g_app.pages) {
        if (page && page == parent) {
            return page;
        }
    }
    return nullptr;
}

void on_menu_command(HWND dialog, WORD id)
{
    switch (id) {
    case IDM_ABOUT:
        DialogBoxParamA(g_app.resources, RES_ABOUT, dialog, about_proc, 0);
        break;
    case IDM_CLOSE:
        EndDialog(dialog, 0);
        break;
    case IDM_FACTORY_RESET:
        factory_reset(dialog);
        break;
    }
}

// A page's push button that has the focus, null when none has.
HWND focused_page_button(void)
{
    const HWND focus = GetFocus();
    if (!page_of(focus)) {
        return nullptr;
    }
    const LRESULT code = SendMessageA(focus, WM_GETDLGCODE, 0, 0);
    return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON) ? focus : nullptr;
}

// The dialog manager hands Enter on a page's focused button to the main
// window, the dialog it works for: it is that button's click, and belongs
// to the page. A button that the mouse gave the focus is not the default
// one, so Enter on it comes as IDOK without a control. Only a menu command
// comes with no control and no notification, so a button that shares a
// command's number never starts the command.
INT_PTR on_command(HWND dialog, WPARAM wparam, LPARAM lparam)
{
    HWND control = reinterpret_cast<HWND>(lparam);
    const WORD id = LOWORD(wparam);
    const HWND focused = id == IDOK && control == nullptr ? focused_page_button() : nullptr;
    if (focused) {
        control = focused;
        wparam = MAKEWPARAM(GetDlgCtrlID(focused), BN_CLICKED);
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

void show_popup_menu(HWND dialog, LPARAM lparam)
{
    POINT point = {LOWORD(lparam), HIWORD(lparam)};
    ClientToScreen(dialog, &point);
    HMENU menu = LoadMenuA(g_app.resources, RES_POPMENU);
    if (!menu) {
        return;
    }
    TrackPopupMenu(GetSubMenu(menu, 0), 0, point.x, point.y, 0, dialog, nullptr);
    DestroyMenu(menu);
}

} // namespace

INT_PTR CALLBACK main_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        open_main(dialog);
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
    case WM_COMMAND:
        return on_command(dialog, wparam, lparam);
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
        return on_session_end(dialog, msg, wparam);
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_OPENING_READ:
        run_opening_read(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK about_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        centre_window(dialog, GetWindow(dialog, GW_OWNER));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wparam) != IDOK) {
            return FALSE;
        }
        EndDialog(dialog, 0);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
