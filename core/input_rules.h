// What the user may type before anything is sent to the printer: the
// one-byte numbers of pages 1 and 2, and page 3's device name and PIN code.
// Plain functions over the typed text.
#ifndef VX318UT_CORE_INPUT_RULES_H
#define VX318UT_CORE_INPUT_RULES_H

#include <cstdint>

// A one-byte number (the power-off and auto sleep times): a whole decimal
// number from 0 to 255, leading zeros allowed. Anything else (empty text, a
// sign, a blank, any other character, a larger number) gives 0 and leaves
// *value as it was.
int parse_byte_number(const char *text, std::uint32_t *value);

enum { DEVNAME_MAX = 12, PIN_CODE_MIN = 4, PIN_CODE_MAX = 8 };

enum TextVerdict {
    TEXT_OK,
    TEXT_BAD_LENGTH,  // checked first
    TEXT_BAD_CHAR,
};

// 1 to 12 bytes, each from 0x20 (space) to 0x7E.
TextVerdict check_device_name(const char *name);

// 4 to 8 bytes, each a digit or an ASCII letter.
TextVerdict check_pin_code(const char *pin);

#endif
