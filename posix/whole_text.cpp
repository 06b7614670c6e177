#include "posix/whole_text.h"

namespace {

// How many continuation bytes follow a lead byte, -1 for a byte that
// cannot lead.
int continuation_count(unsigned char lead)
{
    if (lead < 0x80) return 0;
    if (lead >= 0xc2 && lead <= 0xdf) return 1;
    if (lead >= 0xe0 && lead <= 0xef) return 2;
    if (lead >= 0xf0 && lead <= 0xf4) return 3;
    return -1;
}

// Whether the sequence of n bytes from lead encodes a character by its
// shortest form, outside the surrogates and below U+110000.
bool is_shortest_form(unsigned char lead, unsigned char second, int n)
{
    if (n == 2 && lead == 0xe0) return second >= 0xa0;
    if (n == 2 && lead == 0xed) return second < 0xa0;
    if (n == 3 && lead == 0xf0) return second >= 0x90;
    if (n == 3 && lead == 0xf4) return second < 0x90;
    return true;
}

}  // namespace

bool is_whole_text(const std::string &text)
{
    for (std::string::size_type i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x20 || lead == 0x7f) return false;
        int n = continuation_count(lead);
        if (n < 0 || text.size() - i <= static_cast<std::string::size_type>(n)) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        if (n > 0 && !is_shortest_form(lead, static_cast<unsigned char>(text[i + 1]), n)) return false;
        i += n + 1;
    }
    return true;
}
