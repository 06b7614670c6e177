#include "window/pin_confirmation.h"

#include <string.h>

#include "core/commands.h"
#include "resources/resource.h"
#include "win32/app_state.h"
#include "window/centre.h"
#include "window/messages.h"

namespace {

// Ends with 0 when the code typed is the one entered, 1 otherwise; the
// typed copy is wiped either way.
void confirm_pin(HWND dialog)
{
    const char *pin_code = reinterpret_cast<const char *>(GetWindowLongPtrA(dialog, DWLP_USER));
    char typed[TEXT_MAX];
    GetDlgItemTextA(dialog, IDC_CONF_PIN, typed, TEXT_MAX);
    const bool same = strcmp(typed, pin_code) == 0;
    wipe(typed, sizeof typed);
    if (!same)
        show_error_text(dialog, IDS_PIN_MISMATCH);
    EndDialog(dialog, same ? 0 : 1);
}

INT_PTR CALLBACK confirmation_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        centre_window(dialog, GetWindow(dialog, GW_OWNER));
        SetFocus(GetDlgItem(dialog, IDC_CONF_PIN));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK)
            confirm_pin(dialog);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

bool pin_code_confirmed(HWND page, const char *pin_code)
{
    return DialogBoxParamA(g_app.resources, RES_CONF, page, confirmation_proc,
                           reinterpret_cast<LPARAM>(pin_code)) == 0;
}
