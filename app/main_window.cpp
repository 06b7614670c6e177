#include "app/main_window.h"

#include <commctrl.h>
#include <ctype.h>
#include <windowsx.h>

#include "app/device_read.h"
#include "app/reset.h"
#include "link/port_redirect.h"
#include "pages/pages.h"
#include "resources/resource.h"
#include "settings/centre.h"
#include "settings/messages.h"
#include "state/app_state.h"

namespace {

// Posted to itself when the main window opens: the read runs once the
// window can be seen.
const UINT WM_OPENING_READ = WM_APP + 2;

const char *const PAGE_TEMPLATES[4] = {RES_TAB1, RES_TAB2, RES_TAB3, RES_TAB4};
const DLGPROC PAGE_PROCS[4] = {page1_proc, page2_proc, page3_proc, page4_proc};
const UINT TAB_CAPTIONS[4] = {IDS_TAB1, IDS_TAB2, IDS_TAB3, IDS_TAB4};

// "About..." on the window's system menu. The system keeps the low four
// bits of a system command for itself.
const UINT SYSTEM_ABOUT = 0x0010;

// Watches the keys that work the whole window, whichever control has the
// focus; null while the main window is closed.
HHOOK g_key_hook = nullptr;

// The tab captions' mnemonic letters, lower case, 0 for a caption without
// one.
char g_tab_letters[4] = {};

char lower_letter(unsigned code)
{
    return code < 0x80 ? static_cast<char>(tolower(static_cast<int>(code))) : 0;
}

// The letter after a single '&', 0 when there is none.
char mnemonic_of(const char *caption)
{
    for (const char *at = caption; at[0] && at[1]; ++at) {
        if (at[0] != '&')
            continue;
        if (at[1] != '&')
            return lower_letter(static_cast<unsigned char>(at[1]));
        ++at;
    }
    return 0;
}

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

void insert_tabs(void)
{
    for (int i = 0; i < 4; ++i) {
        char caption[TEXT_MAX];
        LoadStringA(g_app.resources, TAB_CAPTIONS[i], caption, TEXT_MAX);
        g_tab_letters[i] = mnemonic_of(caption);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        SendMessageA(g_app.tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

// Tab goes from the tab strip into the page shown, then to Close: the
// dialog manager follows the order of the children, where each page goes
// right after the tab control.
void create_pages(HWND dialog)
{
    HWND previous = g_app.tab;
    for (int i = 0; i < 4; ++i) {
        g_app.pages[i] = CreateDialogParamA(g_app.resources, PAGE_TEMPLATES[i], dialog, PAGE_PROCS[i], 0);
        SetWindowPos(g_app.pages[i], previous, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        previous = g_app.pages[i];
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

// Chooses tab INDEX and shows its page, as a click on the tab does.
void select_page(int index)
{
    SendMessageA(g_app.tab, TCM_SETCURSEL, index, 0);
    show_page(index);
}

// The main window, or a control of it or of a page, while no dialog of its
// own is open over it.
bool in_main_window(HWND window)
{
    const HWND main = GetParent(g_app.tab);
    return window && IsWindowEnabled(main) && (window == main || IsChild(main, window));
}

// Ctrl+Tab, Ctrl+PgDn and their reverses switch pages from anywhere in the
// window, as in property sheets; Alt and a tab caption's letter choose that
// tab. 1 when the key was one of them.
int take_window_key(const MSG &msg)
{
    if (!in_main_window(msg.hwnd))
        return 0;
    const int current = static_cast<int>(SendMessageA(g_app.tab, TCM_GETCURSEL, 0, 0));
    if (msg.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0) {
        int step = 0;
        if (msg.wParam == VK_TAB)
            step = GetKeyState(VK_SHIFT) < 0 ? 3 : 1;
        else if (msg.wParam == VK_NEXT)
            step = 1;
        else if (msg.wParam == VK_PRIOR)
            step = 3;
        if (step == 0 || current < 0)
            return 0;
        select_page((current + step) % 4);
        return 1;
    }
    if (msg.message == WM_SYSCHAR) {
        const char letter = lower_letter(static_cast<unsigned>(msg.wParam));
        for (int i = 0; i < 4; ++i) {
            if (letter && letter == g_tab_letters[i]) {
                select_page(i);
                return 1;
            }
        }
    }
    return 0;
}

// The dialog manager's loop would take these keys for moving the focus, so
// they are taken off the queue first.
LRESULT CALLBACK key_hook(int code, WPARAM removed, LPARAM lparam)
{
    MSG *msg = reinterpret_cast<MSG *>(lparam);
    if (code == HC_ACTION && removed == PM_REMOVE && take_window_key(*msg))
        msg->message = WM_NULL;
    return CallNextHookEx(g_key_hook, code, removed, lparam);
}

// The about box's menu text, for the system menu too.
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
    add_about_to_system_menu(dialog);
    g_key_hook = SetWindowsHookExA(WH_GETMESSAGE, key_hook, nullptr, GetCurrentThreadId());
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

void show_about(HWND dialog)
{
    DialogBoxParamA(g_app.resources, RES_ABOUT, dialog, about_proc, 0);
}

void on_menu_command(HWND dialog, WORD id)
{
    switch (id) {
    case IDM_ABOUT:
        show_about(dialog);
        break;
    case IDM_CLOSE:
        EndDialog(dialog, 0);
        break;
    case IDM_FACTORY_RESET:
        factory_reset(dialog);
        break;
    }
}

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
    for (int i = 0; i < 4; ++i) {
        if (g_app.pages[i] == page) {
            const int send = enter_send_button(i, GetDlgCtrlID(focus));
            return send ? GetDlgItem(page, send) : nullptr;
        }
    }
    return nullptr;
}

// The dialog manager hands Enter on a page's focused button to the main
// window, the dialog it works for: it is that button's click, and belongs
// to the page. Enter anywhere else in a page comes as IDOK without a
// control, as does Enter on a button that the mouse gave the focus (it is
// not the default one): it never closes the window. Only a menu command
// comes with no control and no notification, so a button that shares a
// command's number never starts the command.
INT_PTR on_command(HWND dialog, WPARAM wparam, LPARAM lparam)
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

INT_PTR on_system_command(HWND dialog, WPARAM wparam)
{
    if ((wparam & 0xFFF0) != SYSTEM_ABOUT) {
        return FALSE;
    }
    show_about(dialog);
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    return TRUE;
}

void close_main(void)
{
    if (g_key_hook) {
        UnhookWindowsHookEx(g_key_hook);
        g_key_hook = nullptr;
    }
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
    case WM_CONTEXTMENU:
        show_keyboard_menu(dialog, lparam);
        return TRUE;
    case WM_SYSCOMMAND:
        return on_system_command(dialog, wparam);
    case WM_DESTROY:
        close_main();
        return FALSE;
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
        if (LOWORD(wparam) != IDOK && LOWORD(wparam) != IDCANCEL) {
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
