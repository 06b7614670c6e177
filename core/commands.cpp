#include "core/commands.h"

#include <cstring>

const unsigned char CMD_STATUS_REQUEST[3] = {0x1B, 0x69, 0x53};
const unsigned char CMD_MODE_SWITCH[4] = {0x1B, 0x69, 0x61, 0x01};
const unsigned char CMD_FACTORY_RESET[3] = {0x55, 0x0D, 0x02};
const unsigned char CMD_COMMIT[3] = {0x55, 0x0D, 0x03};
const unsigned char CMD_FIRMWARE_VERSION[3] = {0x55, 0x0E, 0x01};
const unsigned char CMD_APPLY_GATE[3] = {0x55, 0x0E, 0x00};

namespace {

const unsigned char CMD_PREFIX = 0x55;
const unsigned char GROUP_0D = 0x0D;
const unsigned char GROUP_0B = 0x0B;
const unsigned char GROUP_0B_SET = 0x03;
const unsigned char GROUP_0B_READ = 0x04;
const unsigned char READ_BIT = 0x80;

// In the order of enum Item.
const ItemSpec ITEMS[ITEM_COUNT] = {
    {GROUP_0B, 0x0D, REPLY_BYTE, true, false},     // POWEROFF
    {GROUP_0B, 0x0B, REPLY_BYTE, true, false},     // CMDSYS
    {GROUP_0D, 0x06, REPLY_BYTE, true, true},      // AUTOSLEEP
    {GROUP_0D, 0x07, REPLY_BYTE, true, true},      // AUTOSLEEP_OFF
    {GROUP_0D, 0x08, REPLY_BYTE, true, true},      // POWERSAVE and DEVICEFIND
    {GROUP_0D, 0x00, REPLY_TEXT, true, true},      // DEVNAME
    {GROUP_0D, 0x01, REPLY_TEXT, true, true},      // PIN code
    {GROUP_0D, 0x09, REPLY_BYTE, true, true},      // PIN state
    {GROUP_0D, 0x04, REPLY_ADDRESS, false, false}, // device address
};

}  // namespace

const ItemSpec &item_spec(Item item)
{
    return ITEMS[item];
}

std::size_t build_set_byte(Item item, std::uint32_t value, unsigned char *out)
{
    const ItemSpec &spec = ITEMS[item];
    if (!spec.settable || spec.reply != REPLY_BYTE)
        return 0;
    const unsigned char low = static_cast<unsigned char>(value & 0xFF);
    std::size_t n = 0;
    out[n++] = CMD_PREFIX;
    out[n++] = spec.group;
    if (spec.group == GROUP_0B)
        out[n++] = GROUP_0B_SET;
    out[n++] = spec.item;
    out[n++] = low;
    return n;
}

std::size_t build_set_text(Item item, const char *text, unsigned char *out)
{
    const ItemSpec &spec = ITEMS[item];
    if (!spec.settable || spec.reply != REPLY_TEXT)
        return 0;
    // The length travels in one byte; the pages never allow anything near it.
    std::size_t len = std::strlen(text);
    if (len > 255)
        len = 255;
    out[0] = CMD_PREFIX;
    out[1] = spec.group;
    out[2] = spec.item;
    out[3] = static_cast<unsigned char>(len);
    std::memcpy(out + 4, text, len);
    return len + 4;
}

std::size_t build_read(Item item, unsigned char *out)
{
    const ItemSpec &spec = ITEMS[item];
    std::size_t n = 0;
    out[n++] = CMD_PREFIX;
    out[n++] = spec.group;
    if (spec.group == GROUP_0B) {
        out[n++] = GROUP_0B_READ;
        out[n++] = spec.item;
    } else {
        out[n++] = static_cast<unsigned char>(READ_BIT | spec.item);
    }
    return n;
}

std::uint32_t decode_byte(ByteDecode decode, unsigned char byte)
{
    switch (decode) {
    case DECODE_POWERSAVE:
        return byte < 3 ? byte : byte - 3u;
    case DECODE_FIND:
        return byte > 2 ? 1u : 0u;
    case DECODE_PIN_STATE:
        return byte != 0 ? 1u : 0u;
    case DECODE_RAW:
        break;
    }
    return byte;
}

unsigned char encode_shared_byte(std::uint32_t find_flag, std::uint32_t powersave_mode)
{
    return static_cast<unsigned char>((3 * find_flag + powersave_mode) & 0xFF);
}

bool readback_matches(std::uint32_t value_read, std::uint32_t pending)
{
    return value_read == pending;
}

void format_address(const unsigned char reply[ADDRESS_SIZE], char out[ADDRESS_TEXT_SIZE])
{
    // By hand: a formatted print would bring the runtime's whole printf in.
    static const char HEX[] = "0123456789ABCDEF";
    char *p = out;
    for (int i = 0; i < ADDRESS_SIZE; ++i) {
        if (i > 0)
            *p++ = ':';
        *p++ = HEX[reply[i] >> 4];
        *p++ = HEX[reply[i] & 0x0F];
    }
    *p = '\0';
}

void wipe(void *bytes, std::size_t len)
{
    volatile unsigned char *p = static_cast<volatile unsigned char *>(bytes);
    while (len-- > 0)
        *p++ = 0;
}

void text_of_reply(const unsigned char reply[TEXT_REPLY_SIZE], std::size_t keep, char *out)
{
    std::size_t n = 0;
    while (n < keep && n < TEXT_REPLY_KEPT && reply[n] != 0) {
        out[n] = static_cast<char>(reply[n]);
        ++n;
    }
    out[n] = '\0';
}

bool text_reply_is(const unsigned char reply[TEXT_REPLY_SIZE], unsigned length, const char *text)
{
    const std::size_t text_length = std::strlen(text);
    return length == text_length && length <= TEXT_REPLY_KEPT && std::memcmp(reply, text, length) == 0;
}
