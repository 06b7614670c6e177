#include <gtest/gtest.h>

#include "protocol/input_rules.h"

namespace {

struct RuleCase {
    const char *text;
    TextVerdict verdict;
};

TEST(InputRules, DeviceName)
{
    const RuleCase cases[] = {
        {"ABCDEFGHIJKL", TEXT_OK},
        {"My Printer", TEXT_OK},
        {" ", TEXT_OK},
        {"!~{}", TEXT_OK},
        {"", TEXT_BAD_LENGTH},
        {"ABCDEFGHIJKLM", TEXT_BAD_LENGTH},
        {"ABCDEFGHIJK\xE9M", TEXT_BAD_LENGTH},  // the length is looked at first
        {"Caf\xE9", TEXT_BAD_CHAR},
        {"Del\x7F", TEXT_BAD_CHAR},
        {"Tab\there", TEXT_BAD_CHAR},
        {"\x82\xA0", TEXT_BAD_CHAR},             // a double-byte character
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check_device_name(c.text), c.verdict);
    }
}

TEST(InputRules, PinCode)
{
    const RuleCase cases[] = {
        {"1234", TEXT_OK},
        {"abcdEF78", TEXT_OK},
        {"Zz09", TEXT_OK},
        {"123", TEXT_BAD_LENGTH},
        {"123456789", TEXT_BAD_LENGTH},
        {"", TEXT_BAD_LENGTH},
        {"12-456", TEXT_BAD_CHAR},
        {"12 45", TEXT_BAD_CHAR},
        {"\xE9\xE9\xE9\xE9", TEXT_BAD_CHAR},
        {"12_4", TEXT_BAD_CHAR},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check_pin_code(c.text), c.verdict);
    }
}

}  // namespace
