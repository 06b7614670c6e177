// A value read from the printer looked up in each choice list, the value
// sent for any entry, and the power save list over every item 0x08 byte.
//
// Input: the list (a byte), a value (4 bytes), an entry (4 bytes).
#include <cstdint>

#include "protocol/choices.h"
#include "protocol/commands.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

struct List {
    const std::uint32_t *values;
    int count;
};

const List LISTS[] = {
    {SLEEP_OFF_VALUES, SLEEP_OFF_CHOICES},
    {CMDSYS_VALUES, CMDSYS_CHOICES},
    {POWERSAVE_MODES, POWERSAVE_CHOICES},
    {FIND_FLAGS, FIND_CHOICES},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in = {data, size};
    const std::uint8_t which = in.byte();
    const List &list = LISTS[which % (sizeof LISTS / sizeof LISTS[0])];
    const std::uint32_t value = in.u32();
    const int entry = static_cast<int>(in.u32());

    // The entry shown for a value is the first that stands for it, and
    // there is none only when no entry does.
    const int shown = choice_entry(list.values, list.count, value);
    FUZZ_CHECK(shown >= -1 && shown < list.count);
    for (int i = 0; i < (shown < 0 ? list.count : shown); i++)
        FUZZ_CHECK(list.values[i] != value);
    if (shown >= 0) {
        FUZZ_CHECK(list.values[shown] == value);
        FUZZ_CHECK(choice_value(list.values, list.count, shown) == value);
    }

    // Any entry sends a value of the list: its own, or past the list the
    // last one.
    const std::uint32_t sent = choice_value(list.values, list.count, entry);
    FUZZ_CHECK(sent == list.values[entry >= 0 && entry < list.count ? entry : list.count - 1]);

    // Every item 0x08 byte the printer can hold shows a power save and a
    // discoverability entry, and sending those entries builds the byte again.
    const unsigned char byte = static_cast<unsigned char>(value % 6);
    const int mode_entry = choice_entry(POWERSAVE_MODES, POWERSAVE_CHOICES, decode_byte(DECODE_POWERSAVE, byte));
    const int flag_entry = choice_entry(FIND_FLAGS, FIND_CHOICES, decode_byte(DECODE_FIND, byte));
    FUZZ_CHECK(mode_entry >= 0 && flag_entry >= 0);
    FUZZ_CHECK(encode_shared_byte(choice_value(FIND_FLAGS, FIND_CHOICES, flag_entry),
                                  choice_value(POWERSAVE_MODES, POWERSAVE_CHOICES, mode_entry)) == byte);
    return 0;
}
