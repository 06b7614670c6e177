#include "protocol/input_rules.h"

int parse_byte_number(const char *text, std::uint32_t *value)
{
    if (*text == '\0')
        return 0;
    std::uint32_t number = 0;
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
