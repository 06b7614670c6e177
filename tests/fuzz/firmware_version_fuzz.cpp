// The firmware version reply, of any length and any bytes, as a number.
//
// Input: the reply's bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/status_frame.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Exactly the reply's size, so that AddressSanitizer sees any byte read
    // past it.
    std::unique_ptr<unsigned char[]> reply(new unsigned char[size]);
    if (size > 0)
        std::memcpy(reply.get(), data, size);

    const std::uint32_t untouched = 0xDEADBEEF;
    std::uint32_t version = untouched;
    const int ok = firmware_version_from_reply(reply.get(), static_cast<std::uint32_t>(size), &version);

    bool digits = size >= 3;
    for (std::size_t i = 0; digits && i < 3; i++)
        digits = reply[i] >= '0' && reply[i] <= '9';
    FUZZ_CHECK(ok == (digits ? 1 : 0));
    if (!ok) {
        FUZZ_CHECK(version == untouched);
        return 0;
    }
    // Three digits read back as the same three digits.
    char again[8];
    FUZZ_CHECK(version <= 999);
    std::snprintf(again, sizeof again, "%03u", static_cast<unsigned>(version));
    FUZZ_CHECK(std::memcmp(again, reply.get(), 3) == 0);
    return 0;
}
