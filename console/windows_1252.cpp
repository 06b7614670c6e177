#include "console/windows_1252.h"

#include <cstdint>

#include "console/text.h"

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
const std::uint16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::string utf8_of_windows_1252(const std::string &bytes)
{
    std::string out;
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        append_utf8(&out, b >= 0x80 && b <= 0x9F ? HIGH_CONTROLS[b - 0x80] : b);
    }
    return out;
}
