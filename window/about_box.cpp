#include "window/about_box.h"

#include "resources/resource.h"
#include "win32/app_state.h"
#include "window/centre.h"

namespace {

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

}  // namespace

void show_about_box(HWND main_window)
{
    DialogBoxParamA(g_app.resources, RES_ABOUT, main_window, about_proc, 0);
}
