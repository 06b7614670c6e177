// How the pages fill their inputs and show the settings' values, shared by
// the pages and by the fill of the main window.
#ifndef VX318UT_PAGES_CONTROLS_H
#define VX318UT_PAGES_CONTROLS_H

#include <windows.h>

#include "app/app_state.h"
#include "settings/values.h"

// An up-down control's arrows keep to 0 to 255; its field shows 0.
void fill_byte_input(HWND page, int spin, int field);

// A number setting's display: the placeholder while unknown, else the
// number, also put into field when field is not 0.
void show_number(HWND page, int display, int field, DWORD value);

// The number typed into field, by the rule of parse_byte_number. Text that
// breaks it is refused with an error box naming the range, and the focus
// goes back to the field; the result is then 0.
int typed_byte(HWND page, int field, DWORD *value);

// Loads the strings ids into labels and into the choice list, in that
// order, and selects the first entry.
void fill_choices(HWND page, int list, const UINT ids[CHOICE_ENTRIES],
                  char labels[CHOICE_ENTRIES][TEXT_MAX]);

// The entry whose label the choice list's text is, or -1.
int chosen_entry(HWND page, int list, const char labels[CHOICE_ENTRIES][TEXT_MAX]);

// A value of a choice list: its label in the display and selected in the
// list; any other value, unknown included, shows the placeholder and
// leaves the list as it is.
void show_choice(HWND page, int display, int list, const char labels[CHOICE_ENTRIES][TEXT_MAX],
                 const ChoiceValues &choices, DWORD value);

// After the change of a choice setting whose current value was made
// unknown before its dialog ran: a value the list knows is shown with the
// message that fits the dialog's result; a change stopped by the firmware
// check leaves the page alone; anything else shows the placeholder.
void show_choice_change(HWND page, int display, int list,
                        const char labels[CHOICE_ENTRIES][TEXT_MAX], const ChoiceValues &choices,
                        DWORD current, INT_PTR result);

// Message 2400 after a dialog that ended with IDOK, 2403 after any other
// result.
void show_change_done(HWND page, INT_PTR result);

#endif
