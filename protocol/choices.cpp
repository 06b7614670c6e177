#include "protocol/choices.h"

const std::uint32_t SLEEP_OFF_VALUES[SLEEP_OFF_CHOICES] = {0, 1, 3, 6, 18, 36, 54, 72, 255};
const std::uint32_t CMDSYS_VALUES[CMDSYS_CHOICES] = {0, 1, 3};
const std::uint32_t POWERSAVE_MODES[POWERSAVE_CHOICES] = {2, 1, 0};
