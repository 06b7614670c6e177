// The nine AUTOSLEEP_OFF choices of page 2's list, and how the page shows
// the value.
#ifndef VX318UT_WINDOW_SLEEP_OFF_H
#define VX318UT_WINDOW_SLEEP_OFF_H

#include <windows.h>

#include <cstdint>

#include "win32/app_state.h"

// Loads the labels into the page's record and into its choice list, and
// selects the first.
void fill_sleep_off_choices(HWND page);

// Of the choices' labels and values: the first choice whose label equals
// text, 0 when none does.
int sleep_off_value_of(const char (*labels)[TEXT_MAX], const std::uint32_t *values, const char *text,
                       DWORD *value);

// The first choice with this value; NULL when none has it.
const char *sleep_off_label_of(const char (*labels)[TEXT_MAX], const std::uint32_t *values, DWORD value);

// The current value as its label in the page's display and choice list. A
// value outside the table, like an unknown one, shows the placeholder and
// leaves the list as it is.
void show_sleep_off(HWND page);

#endif
