/*
 * Lets the user pick one of the driver's queues from a combo box and copies its name into the
 * caller's buffer. The Selection arrives with WM_INITDIALOG and is kept in the dialog's user data
 * for the later OK, so it and what it points to must stay alive until the dialog has ended.
 */
#include "app/startup.h"

#include "resources/resource.h"
#include "settings/centre.h"

namespace {

void add_queue(const char *name, const char *, void *context)
{
    SendMessageA(static_cast<HWND>(context), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

} // namespace

void fill_queue_list(HWND combo, const QueueList &queues)
{
    queues.for_each_driver_queue(add_queue, combo);
}

INT_PTR CALLBACK select_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        centre_window(dialog, GetDesktopWindow());
        fill_queue_list(GetDlgItem(dialog, IDC_SELECT_QUEUES), *reinterpret_cast<Selection *>(lparam)->queues);
        // Preselects the first queue, so OK works without a choice; an empty list leaves nothing
        // selected.
        SendDlgItemMessageA(dialog, IDC_SELECT_QUEUES, CB_SETCURSEL, 0, 0);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            Selection *selection = reinterpret_cast<Selection *>(GetWindowLongPtrA(dialog, DWLP_USER));
            GetDlgItemTextA(dialog, IDC_SELECT_QUEUES, selection->name, TEXT_MAX);
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
