#include "app/device_read.h"

#include "pages/pages.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "settings/fill.h"

// A slow USB printer holds the window for up to nine status budgets: the
// hourglass says it is busy. No message is handled meanwhile, so none can
// reset the cursor before the read has ended.
int read_into_pages(HWND owner)
{
    const HCURSOR previous = SetCursor(LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    int settings_read = 0;
    DWORD why = 0;
    const int read = read_whole_device(PAGES_VIEW, &why, &settings_read);
    const DWORD error = GetLastError();
    SetCursor(previous);
    if (!read) {
        show_error_text(owner, refusal_text(why));
        return -1;
    }
    SetLastError(error);
    return settings_read;
}
