// The values behind the choice lists, in the order their labels are listed.
// The labels come from the resource module; the values are the printer's.
#ifndef VX318UT_CORE_CHOICES_H
#define VX318UT_CORE_CHOICES_H

#include <cstdint>

enum { SLEEP_OFF_CHOICES = 9, CMDSYS_CHOICES = 3, POWERSAVE_CHOICES = 3, FIND_CHOICES = 2 };

// AUTOSLEEP_OFF, labels 2300 to 2308.
extern const std::uint32_t SLEEP_OFF_VALUES[SLEEP_OFF_CHOICES];

// CMDSYS, labels 1031, 1030 and 1032.
extern const std::uint32_t CMDSYS_VALUES[CMDSYS_CHOICES];

// Power save modes (after DECODE_POWERSAVE), labels 1000, 1001 and 1002.
extern const std::uint32_t POWERSAVE_MODES[POWERSAVE_CHOICES];

// Discoverability flags (after DECODE_FIND), labels 1020 and 1021.
extern const std::uint32_t FIND_FLAGS[FIND_CHOICES];

// The entry of a list of count values that stands for value, or -1.
int choice_entry(const std::uint32_t *values, int count, std::uint32_t value);

// The value sent for an entry of the list. A text that is no label (entry
// -1) sends the last entry's value.
std::uint32_t choice_value(const std::uint32_t *values, int count, int entry);

#endif
