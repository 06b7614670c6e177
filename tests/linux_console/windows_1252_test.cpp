// A printer's bytes read on Linux as the fleet's Windows machines show
// them: the code page's own characters for 0x80 to 0x9F, Latin-1 above.
#include <gtest/gtest.h>

#include "console/text.h"

namespace {

TEST(LinuxPrinterText, ReadsAsWindows1252)
{
    const struct {
        const char *bytes;
        const char *utf8;
    } CASES[] = {
        {"Kasse B\xFC" "ro", "Kasse B\xC3\xBCro"},
        {"VX318-\xE9", "VX318-\xC3\xA9"},
        {"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"\x85\x99", "\xE2\x80\xA6\xE2\x84\xA2"},
        {"", ""},
    };
    for (const auto &c : CASES)
        EXPECT_EQ(utf8_of_ansi(c.bytes), c.utf8) << c.bytes;
}

}  // namespace
