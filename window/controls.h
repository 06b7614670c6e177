// How the pages fill their inputs and show the settings' values, shared by
// the pages and by the fill of the main window. A setting is described by
// its id, which gives its controls (window/setting_controls.h) and its
// current value in the page's record (window/shown_settings.h).
#ifndef VX318UT_WINDOW_CONTROLS_H
#define VX318UT_WINDOW_CONTROLS_H

#include <windows.h>

#include <cstdint>

#include "session/setting_id.h"

// A number typed into a field with up-down arrows.
struct NumberSetting {
    SettingId setting;
};

// A value chosen from a list of its labels, each standing for the value of
// the same place in the setting's row of the settings table.
struct ChoiceSetting {
    SettingId setting;
};

// The arrows keep to 0 to 255; the field shows 0.
void fill_number_input(HWND page, const NumberSetting &s);

// The placeholder while the current value is unknown, else the number,
// which after a read also goes into the field.
void show_number(HWND page, const NumberSetting &s, bool into_field);

void read_number(HWND page, const NumberSetting &s);

// Sends the number typed into the field under its progress dialog. Text
// that breaks the rule of parse_byte_number (core/input_rules.h) is
// refused with an error box naming the range, and the focus goes back to
// the field. Afterwards an unknown current value shows the placeholder, a
// change stopped by the firmware check leaves the page alone, and a known
// one is shown with the message that fits the dialog's result.
void send_number(HWND page, const NumberSetting &s);

// Loads the labels into the page's record and into the list, and selects
// the first.
void fill_choices(HWND page, const ChoiceSetting &s);

// A current value the list knows shows its label, also selected in the
// list; any other, unknown included, shows the placeholder and leaves the
// list as it is.
void show_choice(HWND page, const ChoiceSetting &s);

void read_choice(HWND page, const ChoiceSetting &s);

// Sends the value of the label the list shows (a text that is no label
// sends the last entry's value) under its progress dialog. The current value
// is unknown while it runs: a value the list knows afterwards is shown with
// the message that fits the dialog's result; a change stopped by the
// firmware check leaves the page alone; anything else shows the
// placeholder.
void send_choice(HWND page, const ChoiceSetting &s);

#endif
