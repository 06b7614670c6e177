// A value read from the printer looked up in each choice list, the value
// sent for any entry, and the power save list over every item 0x08 byte.
// The lists' values are written out as the printer knows them, in the order
// of their labels.
//
// Input: the list (a byte), a value (4 bytes), an entry (4 bytes).
#include <cstdint>

#include "core/choices.h"
#include "core/commands.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const std::uint32_t SLEEP_OFF[] = {0, 1, 3, 6, 18, 36, 54, 72, 255};
const std::uint32_t CMDSYS[] = {0, 1, 3};
const std::uint32_t POWERSAVE[] = {2, 1, 0};
const std::uint32_t FIND[] = {0, 1};

struct List {
    const std::uint32_t *values;  // the product's
    int count;
    const std::uint32_t *printer;  // the printer's, with as many entries
    int printer_count;
};

const List LISTS[] = {
    {SLEEP_OFF_VALUES, SLEEP_OFF_CHOICES, SLEEP_OFF, 9},
    {CMDSYS_VALUES, CMDSYS_CHOICES, CMDSYS, 3},
    {POWERSAVE_MODES, POWERSAVE_CHOICES, POWERSAVE, 3},
    {FIND_FLAGS, FIND_CHOICES, FIND, 2},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in = {data, size};
    const std::uint8_t which = in.byte();
    const List &list = LISTS[which % (sizeof LISTS / sizeof LISTS[0])];
    const std::uint32_t value = in.u32();
    const int entry = static_cast<int>(in.u32());
    FUZZ_CHECK(list.count == list.printer_count);

    // The entry shown for a value is the first that stands for it, and
    // there is none only when no entry does.
    int first = -1;
    for (int i = 0; i < list.printer_count && first < 0; i++) {
        if (list.printer[i] == value)
            first = i;
    }
    FUZZ_CHECK(choice_entry(list.values, list.count, value) == first);

    // Any entry sends a value of the list: its own, or past the list the
    // last one.
    const std::uint32_t sent = choice_value(list.values, list.count, entry);
    const int sent_entry = entry >= 0 && entry < list.printer_count ? entry : list.printer_count - 1;
    FUZZ_CHECK(sent == list.printer[sent_entry]);

    // Every item 0x08 byte the printer can hold (3 x flag + mode) shows the
    // power save entry of its mode and the discoverability entry of its
    // flag, and sending those entries builds the byte again.
    const unsigned char byte = static_cast<unsigned char>(value % 6);
    const std::uint32_t flag = byte / 3;
    const std::uint32_t mode = byte % 3;
    const int mode_entry = choice_entry(POWERSAVE_MODES, POWERSAVE_CHOICES, decode_byte(DECODE_POWERSAVE, byte));
    const int flag_entry = choice_entry(FIND_FLAGS, FIND_CHOICES, decode_byte(DECODE_FIND, byte));
    FUZZ_CHECK(mode_entry == static_cast<int>(2 - mode) && flag_entry == static_cast<int>(flag));
    FUZZ_CHECK(encode_shared_byte(choice_value(FIND_FLAGS, FIND_CHOICES, flag_entry),
                                  choice_value(POWERSAVE_MODES, POWERSAVE_CHOICES, mode_entry)) == byte);
    return 0;
}
