// The rule for a typed one-byte number over any text, and the trip of an
// accepted number to the printer and back.
//
// Input: the typed text; a zero byte ends it, as it ends the edit control's.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/input_rules.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string typed = typed_text(data, size);

    // Digits only, and what is left after leading zeros at most 255.
    bool digits = !typed.empty();
    for (char c : typed)
        digits = digits && c >= '0' && c <= '9';
    const std::size_t first = typed.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : typed.substr(first);
    const bool in_range = digits && significant.size() <= 3 && std::stoul(significant) <= 255;

    const std::uint32_t untouched = 0xDEADBEEF;
    std::uint32_t value = untouched;
    const int ok = parse_byte_number(typed.c_str(), &value);
    FUZZ_CHECK(ok == (in_range ? 1 : 0));
    if (!ok) {
        FUZZ_CHECK(value == untouched);
        return 0;
    }
    FUZZ_CHECK(value == std::stoul(significant));

    // The number goes out as the command's last byte and a read-back of that
    // byte passes.
    unsigned char command[COMMAND_MAX];
    const std::size_t len = build_set_byte(ITEM_POWEROFF, value, command);
    FUZZ_CHECK(len > 0 && command[len - 1] == value);
    FUZZ_CHECK(readback_matches(decode_byte(DECODE_RAW, command[len - 1]), value));
    return 0;
}
