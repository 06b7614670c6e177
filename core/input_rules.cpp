#include "core/input_rules.h"

#include <cstring>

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

namespace {

bool printable_ascii(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E;
}

bool digit_or_ascii_letter(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

TextVerdict check(const char *text, std::size_t min, std::size_t max, bool (*allowed)(unsigned char))
{
    const std::size_t len = std::strlen(text);
    if (len < min || len > max)
        return TEXT_BAD_LENGTH;
    for (std::size_t i = 0; i < len; ++i) {
        if (!allowed(static_cast<unsigned char>(text[i])))
            return TEXT_BAD_CHAR;
    }
    return TEXT_OK;
}

}  // namespace

// Every lead byte of a double-byte code page lies above 0x7E, so a name
// holding a double-byte character is refused at its lead byte without
// asking the system which code page is in use.
TextVerdict check_device_name(const char *name)
{
    return check(name, 1, DEVNAME_MAX, printable_ascii);
}

TextVerdict check_pin_code(const char *pin)
{
    return check(pin, PIN_CODE_MIN, PIN_CODE_MAX, digit_or_ascii_letter);
}
