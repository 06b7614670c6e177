// A page's read button: one setting read between the queue's port switch
// and its restore, and the read's messages on the page.
#ifndef VX318UT_WINDOW_READS_H
#define VX318UT_WINDOW_READS_H

#include <windows.h>

#include "session/requests.h"
#include "session/setting_id.h"

// The read button of SETTING: 1 with the value read in value, else 0 with
// the read's message shown on the page and value as the read left it.
int read_setting_for_page(HWND page, SettingId setting, SettingValue &value);

#endif
