// Texts on their way out: printer bytes escaped on a console line, the
// system's code page to UTF-8 for JSON and back.
#include <gtest/gtest.h>
#include <windows.h>

#include "console/text.h"
#include "console/windows_1252.h"

namespace {

TEST(ConsoleText, PrinterBytesNeverMakeALineOrATerminalCommand)
{
    const struct {
        std::string in;
        const char *escaped;
        const char *without_controls;
    } cases[] = {
        {"Desk 7", "Desk 7", "Desk 7"},
        {"A\nB", "A\\x0aB", "A\\x0aB"},
        {"X\r\npin=off", "X\\x0d\\x0apin=off", "X\\x0d\\x0apin=off"},
        {"\x1b[2J", "\\x1b[2J", "\\x1b[2J"},
        {"caf\xE9", "caf\\xe9", "caf\xE9"},
        {std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
        {"\x7f\xff", "\\x7f\\xff", "\\x7f\xff"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(escaped(c.in), c.escaped);
        EXPECT_EQ(without_controls(c.in), c.without_controls);
    }
}

// Wine's and Western Windows' code page is 1252: 0xE9 is e acute, 0xFC u
// umlaut.
TEST(ConsoleText, AnsiTextBecomesUtf8)
{
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(utf8_of_ansi("Kasse B\xFCro"), "Kasse B\xC3\xBCro");
    EXPECT_EQ(utf8_of_ansi("VX318-\xE9"), "VX318-\xC3\xA9");
    EXPECT_EQ(utf8_of_ansi(""), "");
}

// The Linux console's table is the system's code page, byte for byte: one
// printer's name reads the same on both.
TEST(ConsoleText, TheLinuxTableIsTheCodePage)
{
    ASSERT_EQ(GetACP(), 1252u);
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(utf8_of_windows_1252(byte), utf8_of_ansi(byte)) << "byte " << b;
    }
}

}  // namespace
