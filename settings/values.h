// What the pages' inputs stand for: the rule for a typed one-byte number and
// the values behind the command system and power save choice lists. Plain
// functions over text and numbers, so they can be checked without a window.
#ifndef VX318UT_SETTINGS_VALUES_H
#define VX318UT_SETTINGS_VALUES_H

#include <cstdint>

// A whole decimal number from 0 to 255, leading zeros allowed. Anything
// else (empty text, a sign, a blank, any other character, a larger number)
// gives 0 and leaves *value as it was.
int parse_byte_number(const char *text, std::uint32_t *value);

enum { CHOICE_ENTRIES = 3 };

// The values a choice list's entries stand for, in list order.
struct ChoiceValues {
    std::uint32_t values[CHOICE_ENTRIES];
};

extern const ChoiceValues CMDSYS_CHOICES;     // 0, 1, 3
extern const ChoiceValues POWERSAVE_CHOICES;  // modes 2, 1, 0

// The entry that stands for value, or -1 when none does.
int choice_entry(const ChoiceValues &choices, std::uint32_t value);

// The value to send for the entry whose label the list shows. A text that
// is no label (entry -1) sends the last entry's value.
std::uint32_t choice_value(const ChoiceValues &choices, int entry);

#endif
