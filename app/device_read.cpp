#include "app/device_read.h"

#include "pages/pages.h"
#include "settings/fill.h"

// A silent USB printer holds the window for up to nine status budgets: the
// hourglass says it is busy, and a disabled window keeps clicks made
// meanwhile from landing on it once it answers again.
void read_into_pages(HWND main_window)
{
    const HWND focus = GetFocus();
    const HCURSOR previous = SetCursor(LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    EnableWindow(main_window, FALSE);
    read_whole_device(PAGES_VIEW);
    EnableWindow(main_window, TRUE);
    SetCursor(previous);
    if (focus != NULL)
        SetFocus(focus);
}
