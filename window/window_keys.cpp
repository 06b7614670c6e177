#include "window/window_keys.h"

#include <windows.h>
#include <commctrl.h>

#include "win32/app_state.h"
#include "window/page_tabs.h"

namespace {

// Null while the main window is closed.
HHOOK g_key_hook = nullptr;

// The main window, or a control of it or of a page, while no dialog of its
// own is open over it.
bool in_main_window(HWND window)
{
    const HWND main = GetParent(g_app.tab);
    return window && IsWindowEnabled(main) && (window == main || IsChild(main, window));
}

// 1 when the key was one of them.
int take_window_key(const MSG &msg)
{
    if (!in_main_window(msg.hwnd))
        return 0;
    const int current = static_cast<int>(SendMessageA(g_app.tab, TCM_GETCURSEL, 0, 0));
    if (msg.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0) {
        int step = 0;
        if (msg.wParam == VK_TAB)
            step = GetKeyState(VK_SHIFT) < 0 ? PAGE_COUNT - 1 : 1;
        else if (msg.wParam == VK_NEXT)
            step = 1;
        else if (msg.wParam == VK_PRIOR)
            step = PAGE_COUNT - 1;
        if (step == 0 || current < 0)
            return 0;
        select_page((current + step) % PAGE_COUNT);
        return 1;
    }
    if (msg.message == WM_SYSCHAR) {
        const int tab = tab_of_mnemonic(static_cast<unsigned>(msg.wParam));
        if (tab >= 0) {
            select_page(tab);
            return 1;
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

}  // namespace

void watch_window_keys(void)
{
    g_key_hook = SetWindowsHookExA(WH_GETMESSAGE, key_hook, nullptr, GetCurrentThreadId());
}

void stop_watching_window_keys(void)
{
    if (g_key_hook) {
        UnhookWindowsHookEx(g_key_hook);
        g_key_hook = nullptr;
    }
}
