// Every value a choice list offers, in the order of its labels, written out
// as the printer knows it; each must survive its own change: carried
// unchanged in the set command and decoded back to itself.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/choices.h"
#include "core/commands.h"

namespace {

typedef std::vector<std::uint32_t> Values;

struct ListCase {
    const char *name;
    const std::uint32_t *values;
    int count;
    Values expected;           // the printer's value of each label, in label order
    std::uint32_t outside[3];  // values that stand for no label
};

// Labels 2300 to 2308; 1031, 1030, 1032; 1000, 1001, 1002; 1020, 1021.
const ListCase LISTS[] = {
    {"auto sleep off", SLEEP_OFF_VALUES, SLEEP_OFF_CHOICES, {0, 1, 3, 6, 18, 36, 54, 72, 255}, {2, 45, 0xFFFF}},
    {"command system", CMDSYS_VALUES, CMDSYS_CHOICES, {0, 1, 3}, {2, 255, 0xFFFF}},
    {"power save", POWERSAVE_MODES, POWERSAVE_CHOICES, {2, 1, 0}, {3, 253, 0xFFFF}},
    {"discoverability", FIND_FLAGS, FIND_CHOICES, {0, 1}, {2, 255, 0xFFFF}},
};

TEST(ChoiceValues, EachLabelStandsForThePrintersValue)
{
    for (const ListCase &list : LISTS) {
        SCOPED_TRACE(list.name);
        EXPECT_EQ(Values(list.values, list.values + list.count), list.expected);
    }
}

TEST(ChoiceValues, EntriesAndValuesOfEveryList)
{
    for (const ListCase &list : LISTS) {
        SCOPED_TRACE(list.name);
        for (int entry = 0; entry < static_cast<int>(list.expected.size()); ++entry) {
            EXPECT_EQ(choice_entry(list.values, list.count, list.expected[entry]), entry);
            EXPECT_EQ(choice_value(list.values, list.count, entry), list.expected[entry]);
        }
        // A text that is no label sends the last entry's value: 255 for auto
        // sleep off, 3 for the command system, mode 0 for power save, flag 1
        // for discoverability.
        EXPECT_EQ(choice_value(list.values, list.count, -1), list.expected.back());
        EXPECT_EQ(choice_value(list.values, list.count, list.count), list.expected.back());
        for (std::uint32_t value : list.outside) {
            EXPECT_EQ(choice_entry(list.values, list.count, value), -1) << value;
        }
    }
}

TEST(ChoiceValues, OneByteChoicesSurviveSetAndReadBack)
{
    const struct {
        Item item;
        Values values;
    } cases[] = {
        {ITEM_AUTOSLEEP_OFF, {0, 1, 3, 6, 18, 36, 54, 72, 255}},
        {ITEM_CMDSYS, {0, 1, 3}},
    };
    for (const auto &c : cases) {
        for (std::uint32_t value : c.values) {
            SCOPED_TRACE(value);
            unsigned char command[COMMAND_MAX];
            const std::size_t n = build_set_byte(c.item, value, command);
            ASSERT_GT(n, 0u);
            EXPECT_EQ(command[n - 1], value);
            EXPECT_TRUE(readback_matches(decode_byte(DECODE_RAW, command[n - 1]), value));
        }
    }
}

// Byte = 3 x flag + mode: the six bytes a printer holds, each decoded back
// to the mode and the flag it was built from.
TEST(ChoiceValues, PowerSaveModesShareTheirByteWithEitherFlag)
{
    const struct {
        std::uint32_t mode;
        std::uint32_t flag;
        unsigned char byte;
    } cases[] = {
        {0, 0, 0x00}, {1, 0, 0x01}, {2, 0, 0x02}, {0, 1, 0x03}, {1, 1, 0x04}, {2, 1, 0x05},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " flag " << c.flag);
        EXPECT_EQ(encode_shared_byte(c.flag, c.mode), c.byte);
        EXPECT_EQ(decode_byte(DECODE_POWERSAVE, c.byte), c.mode);
        EXPECT_EQ(decode_byte(DECODE_FIND, c.byte), c.flag);
    }
}

}  // namespace
