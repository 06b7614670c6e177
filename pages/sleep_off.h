// The nine AUTOSLEEP_OFF choices held in g_app.sleep_off, and how Page 2
// shows the value.
#ifndef VX318UT_PAGES_SLEEP_OFF_H
#define VX318UT_PAGES_SLEEP_OFF_H

#include <windows.h>

// Loads the labels 2300 to 2308 with their values into g_app.sleep_off and
// into the page's choice list, and selects the first.
void fill_sleep_off_choices(HWND page);

// First choice whose label equals text; 0 when none does.
int sleep_off_value_of(const char *text, DWORD *value);

// First choice with this value; NULL when none has it.
const char *sleep_off_label_of(DWORD value);

// The current value as its label in the page's display and choice list. A
// value outside the table, like an unknown one, shows the placeholder and
// leaves the list as it is.
void show_sleep_off(HWND page);

#endif
