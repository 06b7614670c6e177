// A page's reads and changes, with what they learn kept in the page's
// record (window/shown_settings.h).
#ifndef VX318UT_WINDOW_PAGE_OPERATIONS_H
#define VX318UT_WINDOW_PAGE_OPERATIONS_H

#include <windows.h>

#include "session/requests.h"

// The read button of SETTING: its value is unknown until read, and a
// failed read says why on the page.
void read_into_record(HWND page, SettingId setting);

// Runs the request's change under its progress dialog and gives the
// dialog's result (window/progress.h). A value read back afterwards is
// kept; a change that failed leaves its value unknown, but for the PIN
// state, which is kept after a later step fails.
INT_PTR send_request(HWND page, const ChangeRequest &request);

#endif
