#include "console/pin_entry.h"

#include <cstring>

#include "core/commands.h"
#include "core/input_rules.h"

PinEntry take_pin_code(PinLineReader read, void *context, bool twice, char pin[PIN_LINE_SIZE])
{
    pin[0] = '\0';
    PinEntry entry = read(context, pin) ? PIN_ENTERED : PIN_NONE;
    if (entry == PIN_ENTERED && twice) {
        char again[PIN_LINE_SIZE] = {};
        read(context, again);
        if (strcmp(pin, again) != 0)
            entry = PIN_MISMATCH;
        wipe(again, sizeof again);
    }
    if (entry == PIN_ENTERED) {
        const TextVerdict verdict = check_pin_code(pin);
        if (verdict == TEXT_BAD_LENGTH)
            entry = PIN_BAD_LENGTH;
        else if (verdict == TEXT_BAD_CHAR)
            entry = PIN_BAD_CHAR;
    }
    if (entry != PIN_ENTERED)
        wipe(pin, PIN_LINE_SIZE);
    return entry;
}

int pin_line_from(PinByteReader read_byte, void *context, char out[PIN_LINE_SIZE])
{
    size_t length = 0;
    bool any = false;
    char c = 0;
    while (read_byte(context, &c)) {
        any = true;
        if (c == '\n')
            break;
        if (c != '\r' && length < PIN_LINE_SIZE - 1)
            out[length++] = c;
    }
    out[length] = '\0';
    return any ? 1 : 0;
}

const char *pin_prompt(int prompt)
{
    return prompt == 0 ? "Type the printer's new PIN code, then Enter; it is not shown.\nPIN code: "
                       : "\nPIN code again: ";
}
