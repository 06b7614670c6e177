// The six bytes of a device address reply as the text the page shows.
//
// Input: the reply's six bytes; shorter inputs are no reply.
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/commands.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;  // lower case is not the address's form
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < ADDRESS_SIZE)
        return 0;
    // Exactly the declared sizes, so that AddressSanitizer sees any byte
    // read or written past them.
    std::unique_ptr<unsigned char[]> reply(new unsigned char[ADDRESS_SIZE]);
    std::memcpy(reply.get(), data, ADDRESS_SIZE);
    std::unique_ptr<char[]> text(new char[ADDRESS_TEXT_SIZE]);
    std::memset(text.get(), 0x7F, ADDRESS_TEXT_SIZE);

    format_address(reply.get(), text.get());

    FUZZ_CHECK(std::strlen(text.get()) == ADDRESS_TEXT_SIZE - 1);
    for (int i = 0; i < ADDRESS_SIZE; i++) {
        const int high = hex_digit(text[3 * i]);
        const int low = hex_digit(text[3 * i + 1]);
        FUZZ_CHECK(high >= 0 && low >= 0);
        FUZZ_CHECK(high * 16 + low == reply[i]);
        FUZZ_CHECK(text[3 * i + 2] == (i + 1 < ADDRESS_SIZE ? ':' : '\0'));
    }
    return 0;
}
