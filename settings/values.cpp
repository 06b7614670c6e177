/*
 * Checks typed byte numbers and maps choice list entries to device values and back.
 */
#include "settings/values.h"

// Position is the list entry: entry 2 sends 3.
const ChoiceValues CMDSYS_CHOICES = {{0, 1, 3}};
const ChoiceValues POWERSAVE_CHOICES = {{2, 1, 0}};

int parse_byte_number(const char *text, std::uint32_t *value)
{
    if (*text == '\0')
        return 0;
    std::uint32_t number = 0;
    // "256" goes 2, 25, 256 and fails; number never exceeds 255 * 10 + 9 = 2559.
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        // Stopping here keeps any length of digits from overflowing.
        number = number * 10 + static_cast<std::uint32_t>(*p - '0');
        if (number > 255)
            return 0;
    }
    *value = number;
    return 1;
}

int choice_entry(const ChoiceValues &choices, std::uint32_t value)
{
    for (int i = 0; i < CHOICE_ENTRIES; ++i) {
        if (choices.values[i] == value)
            return i;
    }
    return -1;
}

std::uint32_t choice_value(const ChoiceValues &choices, int entry)
{
    // Entry -1 gives 3 for CMDSYS_CHOICES and 0 for POWERSAVE_CHOICES.
    if (entry < 0 || entry >= CHOICE_ENTRIES)
        return choices.values[CHOICE_ENTRIES - 1];
    return choices.values[entry];
}
