#include "win32/wide_text.h"

#include <gtest/gtest.h>

TEST(WideText, NamesOutsideAnyCodePageSurviveTheTripBothWays)
{
    const char *names[] = {"\xE6\x9D\xB1\xE4\xBA\xAC \xE3\x83\xAC\xE3\x82\xB8", // 東京 レジ
                           "Kasse B\xC3\xBCro", "\xF0\x9F\x96\xA8 VX-318", ""};
    for (const char *name : names) {
        std::wstring wide;
        ASSERT_TRUE(wide_from_utf8(name, wide)) << name;
        std::string back;
        ASSERT_TRUE(utf8_from_wide(wide.c_str(), back)) << name;
        EXPECT_EQ(back, name);
    }
    std::wstring wide;
    ASSERT_TRUE(wide_from_utf8("\xE6\x9D\xB1\xE4\xBA\xAC", wide));
    EXPECT_EQ(wide, L"\u6771\u4eac");
}

TEST(WideText, TextThatCannotBeKeptWholeIsRefusedAndLeavesTheOutputAlone)
{
    const char *bad_utf8[] = {"\xE6\x9D", "Kasse B\xFCro", "\xC0\xAF", "\xED\xA0\x80"};
    for (const char *text : bad_utf8) {
        std::wstring out = L"kept";
        EXPECT_FALSE(wide_from_utf8(text, out)) << text;
        EXPECT_EQ(out, L"kept");
    }
    const wchar_t lone_surrogate[] = {L'A', static_cast<wchar_t>(0xD800), L'B', 0};
    std::string out = "kept";
    EXPECT_FALSE(utf8_from_wide(lone_surrogate, out));
    EXPECT_EQ(out, "kept");
}
