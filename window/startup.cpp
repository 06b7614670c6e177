#include "window/startup.h"

#include <string>

#include "resources/resource.h"
#include "win32/wide_text.h"
#include "window/centre.h"

namespace {

// A whole queue's name converts back; any other shows as the spooler gave
// nothing.
void fill_queue_list(HWND combo, const std::vector<SpoolerQueue> &queues)
{
    for (const SpoolerQueue &queue : queues) {
        std::wstring name;
        wide_from_utf8(queue.name.c_str(), name);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

} // namespace

INT_PTR CALLBACK select_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        centre_window(dialog, GetDesktopWindow());
        fill_queue_list(GetDlgItem(dialog, IDC_SELECT_QUEUES), *reinterpret_cast<Selection *>(lparam)->queues);
        SendDlgItemMessageW(dialog, IDC_SELECT_QUEUES, CB_SETCURSEL, 0, 0);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            Selection *selection = reinterpret_cast<Selection *>(GetWindowLongPtrW(dialog, DWLP_USER));
            const LRESULT index = SendDlgItemMessageW(dialog, IDC_SELECT_QUEUES, CB_GETCURSEL, 0, 0);
            selection->index = index == CB_ERR ? -1 : static_cast<int>(index);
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
