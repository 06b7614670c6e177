#include "app/device_read.h"

#include "pages/pages.h"
#include "settings/sleep_off.h"
#include "state/app_state.h"

static void fill_number(HWND page, const NumberSetting &s)
{
    fill_number_input(page, s);
    *s.current = VALUE_UNKNOWN;
    show_number(page, s, false);
}

static void fill_choice(HWND page, const ChoiceSetting &s)
{
    fill_choices(page, s);
    *s.current = VALUE_UNKNOWN;
    show_choice(page, s);
}

// Loads the label lists and the inputs' ranges of the pages. No setting is
// read from the printer here, so every shown value starts unknown.
int whole_device_read(void)
{
    HWND page1 = g_app.pages[0];
    fill_number(page1, POWEROFF_SETTING);
    fill_choice(page1, CMDSYS_SETTING);

    HWND page2 = g_app.pages[1];
    fill_number(page2, AUTOSLEEP_SETTING);
    fill_sleep_off_choices(page2);
    lstrcpynA(g_app.sleep_off_label, g_app.placeholder, TEXT_MAX);
    g_app.sleep_off_current = VALUE_UNKNOWN;
    show_sleep_off(page2);
    fill_choice(page2, POWERSAVE_SETTING);
    return 1;
}
