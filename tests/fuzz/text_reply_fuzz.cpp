// A text reply as the printer sends it, with every length byte, cut short
// anywhere, and its text as the page shows it.
//
// Input: how many characters the page keeps (a byte), then the bytes on the
// line: the length byte, the text and whatever follows.
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/commands.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// A line that holds the input's bytes: a read gives true once exactly n
// bytes are in dst, and false when the line runs dry first.
struct Line {
    const std::uint8_t *bytes;
    std::size_t len;
    std::size_t taken;
    int reads;

    bool read(unsigned char *dst, std::size_t n)
    {
        reads++;
        const std::size_t there = len - taken < n ? len - taken : n;
        std::memcpy(dst, bytes + taken, there);
        taken += there;
        return there == n;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in = {data, size};
    const std::size_t keep = in.byte() % (TEXT_REPLY_SIZE + 8);
    Line line = {in.data, in.size, 0, 0};

    // Exactly the declared sizes, so that AddressSanitizer sees any byte
    // read or written past them.
    std::unique_ptr<unsigned char[]> reply(new unsigned char[TEXT_REPLY_SIZE]);
    std::memset(reply.get(), 0x5A, TEXT_REPLY_SIZE);
    const bool ok = take_text_reply([&line](unsigned char *dst, std::size_t n) { return line.read(dst, n); },
                                    reply.get());

    const std::size_t announced = line.len > 0 ? line.bytes[0] : 0;
    FUZZ_CHECK(ok == (line.len > announced));
    // Exactly one reply is taken off the line, so the next one starts where
    // it should, and nothing more.
    FUZZ_CHECK(!ok || line.taken == 1 + announced);
    FUZZ_CHECK(line.reads <= 2);
    const std::size_t kept = !ok ? 0 : announced < TEXT_REPLY_KEPT ? announced : std::size_t{TEXT_REPLY_KEPT};
    FUZZ_CHECK(kept == 0 || std::memcmp(reply.get(), line.bytes + 1, kept) == 0);
    for (std::size_t i = kept; i < TEXT_REPLY_SIZE; i++)
        FUZZ_CHECK(reply[i] == 0);

    std::unique_ptr<char[]> text(new char[keep + 1]);
    text_of_reply(reply.get(), keep, text.get());
    // The kept bytes up to the first zero, and no more than the page keeps.
    const std::size_t len = std::strlen(text.get());
    FUZZ_CHECK(len <= keep && len <= kept);
    FUZZ_CHECK(std::memcmp(text.get(), reply.get(), len) == 0);
    FUZZ_CHECK(len == keep || len == kept || reply[len] == 0);
    return 0;
}
