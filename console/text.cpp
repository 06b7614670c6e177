#include "console/text.h"

#include <cstring>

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
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // U+0080 to U+009F: 0xC2 and a byte from 0x80 to 0x9F.
        if (static_cast<unsigned char>(text[i]) == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += escaped(text.substr(i, 2));
            ++i;
            continue;
        }
        out += escaped_below(text.substr(i, 1), 0x80);
    }
    return out;
}

std::string queue_line_prefix(const std::string &queue, size_t queues)
{
    return queues > 1 ? without_controls(queue) + ": " : "";
}

std::string escaped(const std::string &text)
{
    // 0x100 is above every byte value, so no high byte is kept.
    return escaped_below(text, 0x100);
}

void copy_text(char *out, const char *text, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t length = std::strlen(text);
    const std::size_t kept = length < size - 1 ? length : size - 1;
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

void append_utf8(std::string *out, unsigned long code)
{
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
