// What the user may type before anything is sent to the printer.
#ifndef VX318UT_PROTOCOL_INPUT_RULES_H
#define VX318UT_PROTOCOL_INPUT_RULES_H

#include <cstdint>

// A one-byte number (the power-off and auto sleep times): a whole decimal
// number from 0 to 255, leading zeros allowed. Anything else (empty text, a
// sign, a blank, any other character, a larger number) gives 0 and leaves
// *value as it was.
int parse_byte_number(const char *text, std::uint32_t *value);

#endif
