// The device name and PIN code rules over any typed text, and the trip of
// an accepted text to the printer and back.
//
// Input: the typed text; a zero byte ends it, as it ends the edit control's.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/input_rules.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

TextVerdict expected(const std::string &text, std::size_t min, std::size_t max, bool (*allowed)(unsigned char))
{
    if (text.size() < min || text.size() > max)
        return TEXT_BAD_LENGTH;
    for (unsigned char c : text) {
        if (!allowed(c))
            return TEXT_BAD_CHAR;
    }
    return TEXT_OK;
}

bool name_byte(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E;
}

bool pin_byte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Sends the text with the item's set command and reads it back from a
// reply that echoes the command's length byte and text.
std::string round_trip(Item item, const std::string &text, std::size_t keep)
{
    unsigned char command[COMMAND_MAX];
    const std::size_t len = build_set_text(item, text.c_str(), command);
    FUZZ_CHECK(len == 4 + text.size());
    const unsigned char *line = command + 3;
    std::size_t taken = 0;
    unsigned char reply[TEXT_REPLY_SIZE];
    const bool ok = take_text_reply(
        [&](unsigned char *dst, std::size_t n) {
            FUZZ_CHECK(taken + n <= len - 3);
            std::memcpy(dst, line + taken, n);
            taken += n;
            return true;
        },
        reply);
    FUZZ_CHECK(ok && taken == len - 3);
    char shown[TEXT_REPLY_SIZE];
    text_of_reply(reply, keep, shown);
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string typed = typed_text(data, size);

    const TextVerdict name = check_device_name(typed.c_str());
    // A device name: 1 to 12 bytes from 0x20 to 0x7E.
    FUZZ_CHECK(name == expected(typed, 1, 12, name_byte));
    if (name == TEXT_OK)
        FUZZ_CHECK(round_trip(ITEM_DEVNAME, typed, 12) == typed);

    const TextVerdict pin = check_pin_code(typed.c_str());
    // A PIN code: 4 to 8 ASCII digits and letters.
    FUZZ_CHECK(pin == expected(typed, 4, 8, pin_byte));
    if (pin == TEXT_OK)
        FUZZ_CHECK(round_trip(ITEM_PINCODE, typed, 8) == typed);
    return 0;
}
