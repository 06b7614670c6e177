// Every value a choice list offers must survive its own change: carried
// unchanged in the set command, decoded back to itself, and told apart from
// the other values of its list.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>

#include "protocol/choices.h"
#include "protocol/commands.h"

namespace {

void expect_round_trip(Item item, const std::uint32_t *values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(values[i]);
        unsigned char command[COMMAND_MAX];
        const std::size_t n = build_set_byte(item, values[i], command);
        ASSERT_GT(n, 0u);
        EXPECT_TRUE(readback_matches(decode_byte(DECODE_RAW, command[n - 1]), values[i]));
    }
    EXPECT_EQ(std::set<std::uint32_t>(values, values + count).size(), count);
}

TEST(ChoiceValues, OneByteListsSurviveSetAndReadBack)
{
    expect_round_trip(ITEM_AUTOSLEEP_OFF, SLEEP_OFF_VALUES, SLEEP_OFF_CHOICES);
    expect_round_trip(ITEM_CMDSYS, CMDSYS_VALUES, CMDSYS_CHOICES);
}

TEST(ChoiceValues, PowerSaveModesShareTheirByteWithEitherFlag)
{
    for (std::uint32_t mode : POWERSAVE_MODES) {
        for (std::uint32_t find : FIND_FLAGS) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " flag " << find);
            const unsigned char byte = encode_shared_byte(find, mode);
            EXPECT_EQ(decode_byte(DECODE_POWERSAVE, byte), mode);
            EXPECT_EQ(decode_byte(DECODE_FIND, byte), find);
        }
    }
    EXPECT_EQ(std::set<std::uint32_t>(POWERSAVE_MODES, POWERSAVE_MODES + POWERSAVE_CHOICES).size(),
              static_cast<std::size_t>(POWERSAVE_CHOICES));
}

TEST(ChoiceValues, EntriesAndValuesOfTheShortLists)
{
    const struct {
        const char *name;
        const std::uint32_t *values;
        int count;
        std::uint32_t outside[3];
    } lists[] = {
        {"command system", CMDSYS_VALUES, CMDSYS_CHOICES, {2, 255, 0xFFFF}},
        {"power save", POWERSAVE_MODES, POWERSAVE_CHOICES, {3, 253, 0xFFFF}},
        {"discoverability", FIND_FLAGS, FIND_CHOICES, {2, 255, 0xFFFF}},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.name);
        for (int entry = 0; entry < list.count; ++entry) {
            EXPECT_EQ(choice_entry(list.values, list.count, list.values[entry]), entry);
            EXPECT_EQ(choice_value(list.values, list.count, entry), list.values[entry]);
        }
        // A text that is no label sends the last entry's value: 3 for the
        // command system, mode 0 for power save, flag 1 for discoverability.
        EXPECT_EQ(choice_value(list.values, list.count, -1), list.values[list.count - 1]);
        for (std::uint32_t value : list.outside) {
            EXPECT_EQ(choice_entry(list.values, list.count, value), -1) << value;
        }
    }
}

}  // namespace
