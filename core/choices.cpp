#include "core/choices.h"

const std::uint32_t SLEEP_OFF_VALUES[SLEEP_OFF_CHOICES] = {0, 1, 3, 6, 18, 36, 54, 72, 255};
const std::uint32_t CMDSYS_VALUES[CMDSYS_CHOICES] = {0, 1, 3};
const std::uint32_t POWERSAVE_MODES[POWERSAVE_CHOICES] = {2, 1, 0};
const std::uint32_t FIND_FLAGS[FIND_CHOICES] = {0, 1};

int choice_entry(const std::uint32_t *values, int count, std::uint32_t value)
{
    for (int i = 0; i < count; ++i) {
        if (values[i] == value)
            return i;
    }
    return -1;
}

std::uint32_t choice_value(const std::uint32_t *values, int count, int entry)
{
    if (entry < 0 || entry >= count)
        return values[count - 1];
    return values[entry];
}
