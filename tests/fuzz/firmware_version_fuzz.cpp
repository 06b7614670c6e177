// The firmware version reply's three digits as a number.
//
// Input: the reply's three bytes; shorter inputs are no reply.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "protocol/status_frame.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    std::unique_ptr<unsigned char[]> reply(new unsigned char[3]);
    std::memcpy(reply.get(), data, 3);

    const std::uint32_t version = firmware_version_from_reply(reply.get());

    bool digits = true;
    for (int i = 0; i < 3; i++)
        digits = digits && reply[i] >= '0' && reply[i] <= '9';
    if (digits) {
        // Three digits read back as the same three digits.
        char again[8];
        FUZZ_CHECK(version <= 999);
        std::snprintf(again, sizeof again, "%03u", static_cast<unsigned>(version));
        FUZZ_CHECK(std::memcmp(again, reply.get(), 3) == 0);
    }
    return 0;
}
