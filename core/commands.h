// The printer's command set: every byte the program sends and every reply it
// decodes, as plain functions over byte buffers so they can be checked
// without a printer, a port or a window.
#ifndef VX318UT_CORE_COMMANDS_H
#define VX318UT_CORE_COMMANDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// Fixed commands.
extern const unsigned char CMD_STATUS_REQUEST[3];    // 1B 69 53
extern const unsigned char CMD_MODE_SWITCH[4];       // 1B 69 61 01
extern const unsigned char CMD_FACTORY_RESET[3];     // 55 0D 02
extern const unsigned char CMD_COMMIT[3];            // 55 0D 03
extern const unsigned char CMD_FIRMWARE_VERSION[3];  // 55 0E 01
extern const unsigned char CMD_APPLY_GATE[3];        // 55 0E 00

// Every value the printer stores, by its place in the item table.
enum Item {
    ITEM_POWEROFF,
    ITEM_CMDSYS,
    ITEM_AUTOSLEEP,
    ITEM_AUTOSLEEP_OFF,
    ITEM_SHARED_08,   // power save mode and discoverability flag in one byte
    ITEM_DEVNAME,
    ITEM_PINCODE,
    ITEM_PIN_STATE,
    ITEM_ADDRESS,
    ITEM_COUNT
};

enum ReplyKind {
    REPLY_BYTE,     // one byte
    REPLY_TEXT,     // a length byte, then that many bytes
    REPLY_ADDRESS,  // six bytes
};

struct ItemSpec {
    unsigned char group;  // 0x0D or 0x0B
    unsigned char item;
    ReplyKind reply;
    bool settable;
    bool commit;          // a change ends with CMD_COMMIT
};

const ItemSpec &item_spec(Item item);

// Longest command: 55 0D ii, a length byte and 255 text bytes.
enum { COMMAND_MAX = 4 + 255, ADDRESS_SIZE = 6, ADDRESS_TEXT_SIZE = 18 };

// Each builder writes into out (COMMAND_MAX bytes) and returns the number of
// bytes to send, or 0 when the item has no such command.
std::size_t build_set_byte(Item item, std::uint32_t value, unsigned char *out);
std::size_t build_set_text(Item item, const char *text, unsigned char *out);
std::size_t build_read(Item item, unsigned char *out);

// How a stored byte becomes a setting's value.
enum ByteDecode {
    DECODE_RAW,        // the byte itself
    DECODE_POWERSAVE,  // the byte below 3, else the byte minus 3
    DECODE_FIND,       // 1 when the byte is above 2
    DECODE_PIN_STATE,  // 1 for any nonzero byte
};

std::uint32_t decode_byte(ByteDecode decode, unsigned char byte);

// The shared item 0x08 byte: 3 x discoverability flag + power save mode.
unsigned char encode_shared_byte(std::uint32_t find_flag, std::uint32_t powersave_mode);

// A change succeeds only when the zero-extended reply equals the whole
// pending value, so a value above 255 can never pass.
bool readback_matches(std::uint32_t value_read, std::uint32_t pending);

// "%02X:%02X:%02X:%02X:%02X:%02X" of the six reply bytes in reply order.
void format_address(const unsigned char reply[ADDRESS_SIZE], char out[ADDRESS_TEXT_SIZE]);

// A text reply is a length byte and that many bytes. It is received into a
// zero-filled buffer of 32 bytes, which keeps at most 31 and so always ends
// in a zero.
enum { TEXT_REPLY_SIZE = 32, TEXT_REPLY_KEPT = TEXT_REPLY_SIZE - 1, TEXT_REPLY_MAX = 255 };

// Overwrites bytes that held a PIN code in a way the compiler may not drop.
void wipe(void *bytes, std::size_t len);

// Takes a text reply through read(dst, n), which gives true once exactly n
// bytes are in dst. A printer may announce up to 255 bytes: what does not fit
// the buffer is read all the same, with the same deadline, and dropped, so
// that the next reply on the line starts where it should. *length, when
// given, gets the length the reply announced. The bytes land first in
// arriving (TEXT_REPLY_MAX bytes, the caller's when given), which is wiped
// before this returns.
template <class Read>
bool take_text_reply(Read read, unsigned char out[TEXT_REPLY_SIZE], unsigned *length = nullptr,
                     unsigned char *arriving = nullptr)
{
    std::memset(out, 0, TEXT_REPLY_SIZE);
    unsigned char announced = 0;
    if (!read(&announced, 1))
        return false;
    if (length != nullptr)
        *length = announced;
    if (announced == 0)
        return true;
    unsigned char own[TEXT_REPLY_MAX];
    unsigned char *whole = arriving != nullptr ? arriving : own;
    const bool ok = read(whole, announced);
    const std::size_t kept = announced < TEXT_REPLY_KEPT ? announced : std::size_t{TEXT_REPLY_KEPT};
    if (ok)
        std::memcpy(out, whole, kept);
    wipe(whole, TEXT_REPLY_MAX);
    return ok;
}

// Whether a text reply of the announced length holds exactly text: the same
// length and every byte the same.
bool text_reply_is(const unsigned char reply[TEXT_REPLY_SIZE], unsigned length, const char *text);

// The text of a received reply, cut at its first zero byte and after keep
// characters, into out (keep + 1 bytes at least).
void text_of_reply(const unsigned char reply[TEXT_REPLY_SIZE], std::size_t keep, char *out);

#endif
