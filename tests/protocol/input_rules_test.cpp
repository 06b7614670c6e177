#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/input_rules.h"

namespace {

TEST(TypedNumber, OnlyWholeDecimalNumbersUpTo255Pass)
{
    const struct {
        const char *text;
        int ok;
        std::uint32_t value;
    } cases[] = {
        {"0", 1, 0},
        {"5", 1, 5},
        {"255", 1, 255},
        {"007", 1, 7},
        {"0000000000000000000000000000000000000255", 1, 255},
        {"", 0, 0},
        {"abc", 0, 0},
        {"12a", 0, 0},
        {"-1", 0, 0},
        {"+5", 0, 0},
        {"1 2", 0, 0},
        {" 5", 0, 0},
        {"5 ", 0, 0},
        {"256", 0, 0},
        {"1000", 0, 0},
        {"4294967296", 0, 0},   // 2^32: wraps to 0 in 32 bits
        {"4294967301", 0, 0},   // wraps to 5
        {"99999999999999999999999", 0, 0},
        {"0x10", 0, 0},
        {"1.0", 0, 0},
        {"\xef\xbc\x95", 0, 0}, // a full-width five
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // 12345 is no valid result, so a refused text that stores anything, even 0, fails the
        // second check.
        std::uint32_t value = 12345;
        EXPECT_EQ(parse_byte_number(c.text, &value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 12345u) << "a refused text leaves the value alone";
    }
}

struct RuleCase {
    const char *text;
    TextVerdict verdict;
};

TEST(InputRules, DeviceName)
{
    // The accepted lengths are bounded by 1 and 12 characters, with 13 refused. Space and ~ pass,
    // while 0x7F just above ~ does not.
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
    // Lengths 4 and 8 pass, while 3 and 9 fail.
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
