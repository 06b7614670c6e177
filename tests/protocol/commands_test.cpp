#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// The builder leaves its length as the only sign of success: 0 becomes an empty vector, which the
// tests for unsupported items look for. The buffer starts uninitialised, so nothing past the first
// n bytes may be read.
Bytes set_byte(Item item, std::uint32_t value)
{
    unsigned char out[COMMAND_MAX];
    const std::size_t n = build_set_byte(item, value, out);
    return Bytes(out, out + n);
}

Bytes read_cmd(Item item)
{
    unsigned char out[COMMAND_MAX];
    const std::size_t n = build_read(item, out);
    return Bytes(out, out + n);
}

Bytes set_text(Item item, const char *text)
{
    unsigned char out[COMMAND_MAX];
    const std::size_t n = build_set_text(item, text, out);
    return Bytes(out, out + n);
}

struct ByteItemCase {
    const char *name;
    Item item;
    // Wider than the byte that is sent, so a row can hold a value that does not fit.
    std::uint32_t value;
    Bytes set;
    Bytes read;
};

TEST(Commands, OneByteItemsBuildTheirSetAndReadCommands)
{
    // In the 0x0D group a read is the set's third byte with its high bit on, 0x06 becoming 0x86;
    // in the 0x0B group the third byte goes from 0x03 to 0x04 and the item follows it. The value
    // 300 is 0x12C, of which only the low byte 0x2C is sent.
    const ByteItemCase cases[] = {
        {"POWEROFF", ITEM_POWEROFF, 200, {0x55, 0x0B, 0x03, 0x0D, 0xC8}, {0x55, 0x0B, 0x04, 0x0D}},
        {"CMDSYS", ITEM_CMDSYS, 3, {0x55, 0x0B, 0x03, 0x0B, 0x03}, {0x55, 0x0B, 0x04, 0x0B}},
        {"AUTOSLEEP", ITEM_AUTOSLEEP, 255, {0x55, 0x0D, 0x06, 0xFF}, {0x55, 0x0D, 0x86}},
        {"AUTOSLEEP_OFF", ITEM_AUTOSLEEP_OFF, 18, {0x55, 0x0D, 0x07, 0x12}, {0x55, 0x0D, 0x87}},
        {"AUTOSLEEP_OFF 36", ITEM_AUTOSLEEP_OFF, 36, {0x55, 0x0D, 0x07, 0x24}, {0x55, 0x0D, 0x87}},
        {"AUTOSLEEP_OFF 300", ITEM_AUTOSLEEP_OFF, 300, {0x55, 0x0D, 0x07, 0x2C}, {0x55, 0x0D, 0x87}},
        {"shared byte", ITEM_SHARED_08, 5, {0x55, 0x0D, 0x08, 0x05}, {0x55, 0x0D, 0x88}},
        {"PIN state", ITEM_PIN_STATE, 1, {0x55, 0x0D, 0x09, 0x01}, {0x55, 0x0D, 0x89}},
    };
    for (const ByteItemCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(set_byte(c.item, c.value), c.set);
        EXPECT_EQ(read_cmd(c.item), c.read);
    }
}

TEST(Commands, ItemsWithoutAByteSetCommandBuildNone)
{
    // The name is set as text and the address cannot be set at all, so neither has a one-byte
    // form; the text builder refuses the reverse mismatch below. Refusal is a length of 0, not a
    // partial command.
    EXPECT_TRUE(set_byte(ITEM_DEVNAME, 1).empty());
    EXPECT_TRUE(set_byte(ITEM_ADDRESS, 1).empty());
    EXPECT_TRUE(set_text(ITEM_AUTOSLEEP_OFF, "x").empty());
    EXPECT_TRUE(set_text(ITEM_ADDRESS, "x").empty());
}

TEST(Commands, TextItemsCarryALengthByteAndNoTerminator)
{
    EXPECT_EQ(set_text(ITEM_DEVNAME, "VX318"),
              (Bytes{0x55, 0x0D, 0x00, 0x05, 'V', 'X', '3', '1', '8'}));
    EXPECT_EQ(set_text(ITEM_PINCODE, "1234"),
              (Bytes{0x55, 0x0D, 0x01, 0x04, '1', '2', '3', '4'}));
    // Twelve characters after three command bytes and the length byte make 16; a terminator sent
    // along would make 17.
    EXPECT_EQ(set_text(ITEM_DEVNAME, "ABCDEFGHIJKL").size(), 16u);
    EXPECT_EQ(read_cmd(ITEM_DEVNAME), (Bytes{0x55, 0x0D, 0x80}));
    EXPECT_EQ(read_cmd(ITEM_PINCODE), (Bytes{0x55, 0x0D, 0x81}));
    EXPECT_EQ(read_cmd(ITEM_ADDRESS), (Bytes{0x55, 0x0D, 0x84}));
}

// The length travels in one byte: a longer text is cut to 255 bytes, which
// with the four bytes in front fill the command buffer exactly.
TEST(Commands, TextLongerThan255BytesIsCutTo255)
{
    // The sizes straddle the limit. Narrowed to one byte before the cut, 256 would announce 0 and
    // 300 would announce 44, out of step with the bytes that follow.
    for (const std::size_t typed : {254u, 255u, 256u, 300u}) {
        SCOPED_TRACE(typed);
        const std::string text(typed, 'N');
        std::vector<unsigned char> out(COMMAND_MAX);
        const std::size_t n = build_set_text(ITEM_DEVNAME, text.c_str(), out.data());
        const std::size_t sent = typed < 255 ? typed : 255;
        // Stops the test on a wrong length, because the ranges below are built from n and could
        // otherwise run outside the buffer.
        ASSERT_EQ(n, 4 + sent);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0x55, 0x0D, 0x00, static_cast<unsigned char>(sent)}));
        EXPECT_EQ(Bytes(out.begin() + 4, out.begin() + n), Bytes(sent, 'N'));
    }
}

// What each entry of the item table says of its reply and its end.
TEST(Commands, ItemsReplyAndCommitAsTheTableSays)
{
    // The address is the one row that cannot be set. Power off and command system can be set but
    // take no commit, unlike the other settable rows.
    const struct {
        const char *name;
        Item item;
        ReplyKind reply;
        bool settable;
        bool commit;
    } cases[] = {
        {"POWEROFF", ITEM_POWEROFF, REPLY_BYTE, true, false},
        {"CMDSYS", ITEM_CMDSYS, REPLY_BYTE, true, false},
        {"AUTOSLEEP", ITEM_AUTOSLEEP, REPLY_BYTE, true, true},
        {"AUTOSLEEP_OFF", ITEM_AUTOSLEEP_OFF, REPLY_BYTE, true, true},
        {"shared byte", ITEM_SHARED_08, REPLY_BYTE, true, true},
        {"DEVNAME", ITEM_DEVNAME, REPLY_TEXT, true, true},
        {"PIN code", ITEM_PINCODE, REPLY_TEXT, true, true},
        {"PIN state", ITEM_PIN_STATE, REPLY_BYTE, true, true},
        {"address", ITEM_ADDRESS, REPLY_ADDRESS, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item_spec(c.item).reply, c.reply);
        EXPECT_EQ(item_spec(c.item).settable, c.settable);
        EXPECT_EQ(item_spec(c.item).commit, c.commit);
    }
}

TEST(Commands, WipeZeroesExactlyTheBytesItIsGiven)
{
    unsigned char bytes[16];
    // A non-zero fill makes an untouched byte differ from a wiped one. Starting at 3 for 9 bytes
    // clears indexes 3 to 11, and the neighbours at 2 and 12 must keep 0xA5.
    std::memset(bytes, 0xA5, sizeof bytes);
    wipe(bytes + 3, 9);
    EXPECT_EQ(Bytes(bytes, bytes + 16),
              (Bytes{0xA5, 0xA5, 0xA5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA5, 0xA5, 0xA5, 0xA5}));
    wipe(bytes, 0);
    EXPECT_EQ(bytes[0], 0xA5);
}

TEST(Commands, FixedCommands)
{
    // The lengths are written out by hand here, so a command that grows or shrinks needs its count
    // changed along with its bytes.
    EXPECT_EQ(Bytes(CMD_STATUS_REQUEST, CMD_STATUS_REQUEST + 3), (Bytes{0x1B, 0x69, 0x53}));
    EXPECT_EQ(Bytes(CMD_MODE_SWITCH, CMD_MODE_SWITCH + 4), (Bytes{0x1B, 0x69, 0x61, 0x01}));
    EXPECT_EQ(Bytes(CMD_FACTORY_RESET, CMD_FACTORY_RESET + 3), (Bytes{0x55, 0x0D, 0x02}));
    EXPECT_EQ(Bytes(CMD_COMMIT, CMD_COMMIT + 3), (Bytes{0x55, 0x0D, 0x03}));
    EXPECT_EQ(Bytes(CMD_FIRMWARE_VERSION, CMD_FIRMWARE_VERSION + 3), (Bytes{0x55, 0x0E, 0x01}));
    EXPECT_EQ(Bytes(CMD_APPLY_GATE, CMD_APPLY_GATE + 3), (Bytes{0x55, 0x0E, 0x00}));
}

struct DecodeCase {
    unsigned char byte;
    std::uint32_t powersave;
    std::uint32_t find;
    std::uint32_t pin_state;
};

TEST(Commands, SharedAndStateBytesDecode)
{
    // Values above 5 show that the mode is found by taking 3 off once, not by a remainder: 0x06
    // gives 3 and 0xFF gives 252, where a remainder would give 0. The flag is 1 from 0x03 upwards,
    // and the PIN state is 1 for any byte but zero.
    const DecodeCase cases[] = {
        {0x00, 0, 0, 0}, {0x01, 1, 0, 1}, {0x02, 2, 0, 1}, {0x03, 0, 1, 1},
        {0x04, 1, 1, 1}, {0x05, 2, 1, 1}, {0x06, 3, 1, 1}, {0xFF, 252, 1, 1},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(decode_byte(DECODE_RAW, c.byte), c.byte);
        EXPECT_EQ(decode_byte(DECODE_POWERSAVE, c.byte), c.powersave);
        EXPECT_EQ(decode_byte(DECODE_FIND, c.byte), c.find);
        EXPECT_EQ(decode_byte(DECODE_PIN_STATE, c.byte), c.pin_state);
    }
}

TEST(Commands, SharedByteKeepsTheOtherSetting)
{
    // The flag comes first and weighs 3, so (1, 2) is 3 + 2 = 5; with the arguments swapped it
    // would be 7.
    EXPECT_EQ(encode_shared_byte(1, 2), 0x05);  // flag kept, mode changed to 2
    EXPECT_EQ(encode_shared_byte(0, 0), 0x00);
    EXPECT_EQ(encode_shared_byte(0, 2), 0x02);  // flag cleared, mode 2 kept
    EXPECT_EQ(encode_shared_byte(1, 1), 0x04);
}

TEST(Commands, ReadBackComparesTheWholePendingValue)
{
    EXPECT_TRUE(readback_matches(18, 18));
    // 0x2C is 44, the low byte of 300. Comparing after narrowing would accept a setting that never
    // reached the printer whole.
    EXPECT_FALSE(readback_matches(0x2C, 300));
    EXPECT_FALSE(readback_matches(17, 18));
}

TEST(Commands, AddressIsShownInReplyOrder)
{
    const struct {
        unsigned char reply[ADDRESS_SIZE];
        const char *text;
    } cases[] = {
        {{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}, "00:1B:2C:3D:4E:5F"},
        {{0x00, 0x80, 0x0A, 0xFF, 0x12, 0xC3}, "00:80:0A:FF:12:C3"},
    };
    for (const auto &c : cases) {
        char text[ADDRESS_TEXT_SIZE];
        // The result is read as a C string, so the formatter must end it itself. The 0x0A in the
        // second row checks that a small byte keeps its leading zero.
        format_address(c.reply, text);
        EXPECT_EQ(std::string(text), c.text);
    }
}

// Bytes as a line delivers them; a read of more than is left fails.
struct Line {
    Bytes bytes;
    // Never passes the end of bytes, which keeps the unsigned subtraction in read from wrapping.
    std::size_t at = 0;

    bool read(unsigned char *dst, std::size_t n)
    {
        if (n > bytes.size() - at) {
            // A failed read copies nothing but uses up the rest, so a later read of one byte or
            // more fails too.
            at = bytes.size();
            return false;
        }
        std::memcpy(dst, bytes.data() + at, n);
        at += n;
        return true;
    }
};

// Both members are byte arrays, so guard follows reply without padding and catches a write just
// past its end.
struct Received {
    unsigned char reply[TEXT_REPLY_SIZE];
    unsigned char guard[16];
};

// Lies outside the 'A' to 'Z' used as filler, so a leftover text byte cannot pass for the start of
// the next reply.
const unsigned char NEXT_REPLY = 0x77;

TEST(Commands, TextRepliesKeepAtMost31BytesAndStayInStep)
{
    // 31 and 32 sit on either side of what is kept. With 200 announced, 31 bytes are kept and the
    // other 169 must still be taken off the line, or they would be read as the next reply.
    for (const unsigned announced : {0u, 5u, 12u, 31u, 32u, 200u, 255u}) {
        SCOPED_TRACE(announced);
        Line line;
        line.bytes.push_back(static_cast<unsigned char>(announced));
        for (unsigned i = 0; i < announced; ++i)
            line.bytes.push_back(static_cast<unsigned char>('A' + i % 26));
        line.bytes.push_back(NEXT_REPLY);

        Received received;
        // With no zeros beforehand, the zeros expected after the kept text must have been written
        // by the call itself.
        std::memset(&received, 0xEE, sizeof received);
        ASSERT_TRUE(take_text_reply(
            [&line](unsigned char *dst, std::size_t n) { return line.read(dst, n); }, received.reply));

        const std::size_t kept = announced < 31 ? announced : 31;
        // Index 0 of the line holds the announced length, so the text starts at 1.
        EXPECT_EQ(Bytes(received.reply, received.reply + kept), Bytes(line.bytes.begin() + 1, line.bytes.begin() + 1 + kept));
        for (std::size_t i = kept; i < TEXT_REPLY_SIZE; ++i)
            EXPECT_EQ(received.reply[i], 0) << i;
        for (unsigned char g : received.guard)
            EXPECT_EQ(g, 0xEE);
        unsigned char next = 0;
        ASSERT_TRUE(line.read(&next, 1)) << "the reply was not read to its end";
        EXPECT_EQ(next, NEXT_REPLY);
    }
}

TEST(Commands, TextReplyCutShortFails)
{
    // No length byte at all, then 10 announced with three there, then 200 announced with one
    // there.
    const Bytes cut_short[] = {{}, {0x0A, 'V', 'X', '3'}, {0xC8, 'V'}};
    for (const Bytes &bytes : cut_short) {
        Line line{bytes};
        unsigned char reply[TEXT_REPLY_SIZE];
        EXPECT_FALSE(take_text_reply([&line](unsigned char *dst, std::size_t n) { return line.read(dst, n); }, reply));
    }
}

// A read-back is the text sent only when its announced length is the
// text's and every byte is the same.
TEST(Commands, ReadBackIsTheTextSentOnlyWhole)
{
    // The rows include a reply that merely begins with the sent text, one cut short and one
    // differing in case. In the last, a comparison that stopped at the zero would take "AB" for
    // the whole reply; the announced 4 against 2 tells them apart.
    const struct {
        const char *sent;
        Bytes reply;
        bool same;
    } cases[] = {
        {"Ab12cd", {6, 'A', 'b', '1', '2', 'c', 'd'}, true},
        {"Ab12cd", {8, 'A', 'b', '1', '2', 'c', 'd', 'x', 'x'}, false},
        {"Ab12cd", {5, 'A', 'b', '1', '2', 'c'}, false},
        {"Ab12cd", {6, 'A', 'b', '1', '2', 'c', 'D'}, false},
        {"Front Desk 1", {13, 'F', 'r', 'o', 'n', 't', ' ', 'D', 'e', 's', 'k', ' ', '1', '2'}, false},
        {"Front Desk 1", {12, 'F', 'r', 'o', 'n', 't', ' ', 'D', 'e', 's', 'k', ' ', '1'}, true},
        {"AB", {4, 'A', 'B', 0, 'C'}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        Line line{c.reply};
        unsigned char reply[TEXT_REPLY_SIZE];
        unsigned length = 0;
        ASSERT_TRUE(take_text_reply([&line](unsigned char *dst, std::size_t n) { return line.read(dst, n); }, reply,
                                    &length));
        EXPECT_EQ(length, c.reply[0]);
        EXPECT_EQ(c.same, text_reply_is(reply, length, c.sent));
    }
    // Announced longer than the buffer keeps: never the text, whatever it
    // begins with.
    Bytes long_reply = {40};
    for (int i = 0; i < 40; ++i)
        long_reply.push_back(i < 6 ? "Ab12cd"[i] : 'x');
    Line line{long_reply};
    unsigned char reply[TEXT_REPLY_SIZE];
    unsigned length = 0;
    ASSERT_TRUE(take_text_reply([&line](unsigned char *dst, std::size_t n) { return line.read(dst, n); }, reply,
                                &length));
    // The length handed back is the announced one, not the count kept. That is what lets the
    // comparison reject a reply whose end was dropped.
    EXPECT_EQ(length, 40u);
    EXPECT_FALSE(text_reply_is(reply, length, "Ab12cd"));
}

TEST(Commands, TextOfAReplyEndsAtItsFirstZeroOrItsLimit)
{
    // A limit of 255 is far beyond the reply, yet the text must still end after its 31 characters.
    const struct {
        const char *reply;
        std::size_t keep;
        const char *text;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 12, "ABCDEFGHIJKL"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 31, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 255, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
        {"VX318", 12, "VX318"},
        {"", 12, ""},
    };
    for (const auto &c : cases) {
        unsigned char reply[TEXT_REPLY_SIZE] = {};
        std::memcpy(reply, c.reply, std::strlen(c.reply));
        char text[TEXT_REPLY_SIZE + 8];
        // The filler would show up in the compared string if the terminator were left out.
        std::memset(text, 'x', sizeof text);
        text_of_reply(reply, c.keep, text);
        EXPECT_EQ(std::string(text), c.text);
    }
    // The limit of 12 would take in 'C' and 'D', but the zero before them ends the text first.
    const unsigned char with_zero[TEXT_REPLY_SIZE] = {'A', 'B', 0, 'C', 'D'};
    char text[TEXT_REPLY_SIZE];
    text_of_reply(with_zero, 12, text);
    EXPECT_EQ(std::string(text), "AB");
}

}  // namespace
