// A one-byte reply through every decode, the shared item 0x08 byte both
// ways, and the read-back comparison against any pending value.
//
// Input: a byte choosing the decode and the discoverability flag, the reply
// byte, then the pending value (4 bytes).
#include <cstdint>

#include "core/commands.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const ByteDecode DECODES[] = {DECODE_RAW, DECODE_POWERSAVE, DECODE_FIND, DECODE_PIN_STATE};
const std::uint32_t DECODE_COUNT = sizeof DECODES / sizeof DECODES[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in = {data, size};
    const std::uint8_t choice = in.byte();
    const unsigned char byte = in.byte();
    const std::uint32_t pending = in.u32();

    const std::uint32_t value = decode_byte(DECODES[choice % DECODE_COUNT], byte);
    switch (DECODES[choice % DECODE_COUNT]) {
    case DECODE_RAW:
        FUZZ_CHECK(value == byte);
        break;
    case DECODE_POWERSAVE:
        FUZZ_CHECK(value <= byte && (byte >= 6 || value < 3));
        break;
    case DECODE_FIND:
        FUZZ_CHECK(value == (byte >= 3 ? 1u : 0u));
        break;
    case DECODE_PIN_STATE:
        FUZZ_CHECK(value == (byte != 0 ? 1u : 0u));
        break;
    }

    // Every byte the printer can hold for item 0x08 splits into a flag and
    // a mode that build it again, and every flag and mode survive the trip.
    if (byte < 6)
        FUZZ_CHECK(encode_shared_byte(decode_byte(DECODE_FIND, byte), decode_byte(DECODE_POWERSAVE, byte)) == byte);
    const std::uint32_t flag = choice >> 7;
    const std::uint32_t mode = pending % 3;
    const unsigned char shared = encode_shared_byte(flag, mode);
    FUZZ_CHECK(decode_byte(DECODE_FIND, shared) == flag);
    FUZZ_CHECK(decode_byte(DECODE_POWERSAVE, shared) == mode);

    // A read-back passes only for the very value sent: never one above 255.
    FUZZ_CHECK(readback_matches(decode_byte(DECODE_RAW, byte), pending) == (pending == byte));
    return 0;
}
