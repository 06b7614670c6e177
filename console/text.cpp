/*
 * Converts ANSI text to UTF-8 by way of UTF-16, and writes bytes that could upset a console as
 * \xNN. The two public escaping functions share escaped_below and differ only in the limit from
 * which high bytes are kept.
 */
#include "console/text.h"

#include <windows.h>

#include <vector>

namespace {

// Empty when the text is empty or not in the code page.
std::vector<wchar_t> wide_of(UINT code_page, DWORD flags, const std::string &text)
{
    std::vector<wchar_t> wide;
    if (text.empty())
        return wide;
    const int size = static_cast<int>(text.size());
    // The first call only counts, the second fills the buffer. The size is given outright, so no
    // ending zero is counted or stored.
    const int length = MultiByteToWideChar(code_page, flags, text.data(), size, NULL, 0);
    if (length <= 0)
        return wide;
    wide.resize(static_cast<size_t>(length));
    MultiByteToWideChar(code_page, flags, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::string utf8_of_ansi(const std::string &ansi)
{
    // With no flags set, a byte that the code page cannot map is replaced instead of failing the
    // whole text.
    const std::vector<wchar_t> wide = wide_of(CP_ACP, 0, ansi);
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, NULL, 0, NULL, NULL);
    if (length <= 0)
        return std::string();
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &utf8[0], length, NULL, NULL);
    return utf8;
}

namespace {

std::string escaped_below(const std::string &text, unsigned first_kept_high)
{
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // char may be signed; without the cast a byte such as 0xE9 would be negative and index
        // outside HEX.
        const unsigned char b = static_cast<unsigned char>(c);
        // A line feed becomes \x0a and DEL becomes \x7f. Byte 0xE9 stays with a limit of 0x80 but
        // becomes \xe9 with 0x100. A backslash is kept, so the result cannot be turned back with
        // certainty.
        if ((b >= 0x20 && b <= 0x7E) || b >= first_kept_high) {
            out += c;
        } else {
            out += "\\x";
            out += HEX[b >> 4];
            out += HEX[b & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string without_controls(const std::string &text)
{
    return escaped_below(text, 0x80);
}

std::string escaped(const std::string &text)
{
    // 0x100 is above every byte value, so no high byte is kept.
    return escaped_below(text, 0x100);
}
