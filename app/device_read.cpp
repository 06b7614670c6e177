#include "app/device_read.h"

#include "settings/sleep_off.h"
#include "state/app_state.h"

// Loads the AUTOSLEEP_OFF choices and starts its display from the
// placeholder. No setting is read from the printer here, so every shown
// value starts unknown.
int whole_device_read(void)
{
    HWND page2 = g_app.pages[1];
    fill_sleep_off_choices(page2);
    lstrcpynA(g_app.sleep_off_label, g_app.placeholder, TEXT_MAX);
    g_app.sleep_off_current = VALUE_UNKNOWN;
    show_sleep_off(page2);
    return 1;
}
