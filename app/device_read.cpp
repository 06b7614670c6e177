#include "app/device_read.h"

#include "app/app_state.h"
#include "pages/pages.h"
#include "settings/sleep_off.h"

// Loads the label lists and the inputs' ranges of the pages. No setting is
// read from the printer here, so every shown value starts unknown.
int whole_device_read(void)
{
    HWND page1 = g_app.pages[0];
    fill_poweroff_input(page1);
    g_app.poweroff_current = VALUE_UNKNOWN;
    show_poweroff(page1, false);
    fill_cmdsys_choices(page1);
    g_app.cmdsys_current = VALUE_UNKNOWN;
    show_cmdsys(page1);

    HWND page2 = g_app.pages[1];
    fill_autosleep_input(page2);
    g_app.autosleep_current = VALUE_UNKNOWN;
    show_autosleep(page2, false);
    fill_sleep_off_choices(page2);
    lstrcpynA(g_app.sleep_off_label, g_app.placeholder, TEXT_MAX);
    g_app.sleep_off_current = VALUE_UNKNOWN;
    show_sleep_off(page2);
    fill_powersave_choices(page2);
    g_app.powersave_current = VALUE_UNKNOWN;
    show_powersave(page2);
    return 1;
}
