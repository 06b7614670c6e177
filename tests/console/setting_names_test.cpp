// The console's setting names and the values it takes before anything is
// sent.
#include <gtest/gtest.h>

#include "console/setting_names.h"

namespace {

// Takes each setting and value through the two steps the console's functions offer: setting_of
// turns a name into an index, or -1, and check_setting_value judges the text for that index and
// hands back a number through a pointer. For the PIN the number runs against intuition, 0 for on
// and 1 for off, and pin_word turns it back into the word.
struct ValueCase {
    const char *setting;
    const char *text;
    ValueVerdict verdict;
    std::uint32_t number;  // when VALUE_OK
};

TEST(SettingNames, ValuesFollowThePagesRules)
{
    const ValueCase cases[] = {
        {"poweroff", "0", VALUE_OK, 0},
        {"poweroff", "255", VALUE_OK, 255},
        {"poweroff", "007", VALUE_OK, 7},
        {"poweroff", "256", VALUE_BAD_NUMBER, 0},
        {"autosleep", "-1", VALUE_BAD_NUMBER, 0},
        {"autosleep", " 5", VALUE_BAD_NUMBER, 0},
        {"autosleep", "", VALUE_BAD_NUMBER, 0},
        {"cmdsys", "3", VALUE_OK, 3},
        {"cmdsys", "2", VALUE_NOT_A_CHOICE, 0},
        {"autosleep_off", "255", VALUE_OK, 255},
        {"autosleep_off", "2", VALUE_NOT_A_CHOICE, 0},
        {"powersave", "2", VALUE_OK, 2},
        {"powersave", "3", VALUE_NOT_A_CHOICE, 0},
        {"devicefind", "1", VALUE_OK, 1},
        {"devicefind", "on", VALUE_BAD_NUMBER, 0},
        {"devname", "Front Desk 1", VALUE_OK, 0},
        {"devname", "Thirteen char", VALUE_NAME_LENGTH, 0},
        {"devname", "", VALUE_NAME_LENGTH, 0},
        {"devname", "caf\xE9", VALUE_NAME_CHAR, 0},
        {"pin", "on", VALUE_OK, 0},
        {"pin", "off", VALUE_OK, 1},
        {"pin", "ON", VALUE_NOT_ON_OFF, 0},
        {"pin", "1234", VALUE_NOT_ON_OFF, 0},
        {"address", "00:11:22:33:44:55", VALUE_READ_ONLY, 0},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "=" + c.text);
        const int setting = setting_of(c.setting);
        ASSERT_GE(setting, 0);
        std::uint32_t number = 12345;
        EXPECT_EQ(check_setting_value(setting, c.text, &number), c.verdict);
        if (c.verdict == VALUE_OK && SETTING_ROWS[setting].kind != KIND_NAME) {
            EXPECT_EQ(number, c.number);
        }
    }
}

TEST(SettingNames, NamesAreExactAndInTheOrderOfTheChanges)
{
    EXPECT_EQ(setting_of("poweroff"), SETTING_POWEROFF);
    EXPECT_EQ(setting_of("devicefind"), SETTING_DEVICEFIND);
    EXPECT_EQ(setting_of("address"), SETTING_ADDRESS);
    EXPECT_EQ(setting_of("PowerOff"), -1);
    EXPECT_EQ(setting_of("poweroff "), -1);
    EXPECT_EQ(setting_of(""), -1);
    EXPECT_STREQ(pin_word(0), "on");
    EXPECT_STREQ(pin_word(1), "off");
    EXPECT_STREQ(pin_word(2), "off");
}

}  // namespace
