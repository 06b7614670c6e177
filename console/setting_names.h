// The settings as the console names them, and the rules their values keep
// before anything is sent. Plain functions over text.
#ifndef VX318UT_CONSOLE_SETTING_NAMES_H
#define VX318UT_CONSOLE_SETTING_NAMES_H

#include <cstdint>
#include <string>

#include "session/settings_table.h"

struct SettingName {
    const char *name;
    SettingKind kind;
    const std::uint32_t *choices;  // KIND_CHOICE only
    int choice_count;
};

extern const SettingName SETTING_NAMES[SETTING_COUNT];

// The setting of exactly this name, or -1.
int setting_of(const char *name);

enum ValueVerdict {
    VALUE_OK,
    VALUE_BAD_NUMBER,       // not a whole number from 0 to 255
    VALUE_NOT_A_CHOICE,     // a number that is none of the choices
    VALUE_NAME_LENGTH,
    VALUE_NAME_CHAR,
    VALUE_NOT_ON_OFF,
    VALUE_READ_ONLY,
};

// Checks text as a new value of the setting. For a number or a choice the
// value goes to *number; for the PIN state, 0 for "on" (the printer's "a PIN
// code is set") and 1 for "off". A name is checked and left in text.
ValueVerdict check_setting_value(int setting, const char *text, std::uint32_t *number);

// A choice setting's values as a list to show ("0, 1, 3"); "" for others.
std::string choice_list(int setting);

// The PIN state as the console shows it: state 0 is "on".
const char *pin_word(std::uint32_t state);

#endif
