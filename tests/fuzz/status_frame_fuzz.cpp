// The status frame finder behind gather_status_reply, fed any stream of
// bytes split into any pieces, with reads that fail or come back empty and a
// tick count that may wrap while it waits.
//
// Input: a frame size choice (below 0x80: the status reply's 32 bytes, else
// 3 and up, past the work buffer too, with the next byte), the time budget
// (a byte, in tens of milliseconds), the clock at the start (4 bytes), then
// pieces: a control byte
// (top bit: the read fails and its bytes are lost; the rest: milliseconds
// the read takes), a length byte and that many bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/status_frame.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const unsigned char MARK[3] = {0x80, 0x20, 0x42};
const std::uint32_t IDLE_READ_MS = 100;  // a read with nothing on the line
const std::uint32_t BUDGET_UNIT_MS = 10;

// A read's bytes stay in the fuzz input.
struct Piece {
    const std::uint8_t *bytes;
    std::size_t len;
    std::uint32_t ms;
    bool fails;
};

bool starts_with_mark(const Bytes &b)
{
    return b.size() >= 3 && std::equal(MARK, MARK + 3, b.begin());
}

// Every byte delivered by a read that succeeded, and where the first mark
// in them begins.
struct Stream {
    static constexpr std::size_t NO_MARK = static_cast<std::size_t>(-1);

    Bytes bytes;
    std::size_t mark_at = NO_MARK;

    void append(const unsigned char *p, std::size_t n)
    {
        const std::size_t from = bytes.size() < 2 ? 0 : bytes.size() - 2;
        bytes.insert(bytes.end(), p, p + n);
        if (mark_at == NO_MARK) {
            const Bytes::const_iterator mark = std::search(bytes.begin() + from, bytes.end(), MARK, MARK + 3);
            if (mark != bytes.end())
                mark_at = static_cast<std::size_t>(mark - bytes.begin());
        }
    }

    // What the finder ought to hold: from the first mark on, or without
    // one, the last two bytes, which may begin a mark.
    std::size_t held_from() const
    {
        if (mark_at != NO_MARK)
            return mark_at;
        return bytes.size() - std::min<std::size_t>(bytes.size(), 2);
    }

    std::size_t held_size() const { return bytes.size() - held_from(); }
};

struct Port {
    std::vector<Piece> pieces;
    std::size_t next;  // the piece the next read starts in
    std::uint32_t now;
    std::uint32_t start;
    std::uint32_t budget_ms;
    std::uint32_t wanted;
    std::size_t calls;
    Stream read;

    int transfer(unsigned char *dst, std::uint32_t want, std::uint32_t *delivered)
    {
        calls++;
        FUZZ_CHECK(static_cast<std::uint32_t>(now - start) < budget_ms);
        // The finder asks for exactly what the frame lacks, so that nothing
        // after the frame is consumed and nothing lands past its buffer.
        FUZZ_CHECK(read.held_size() < wanted);
        FUZZ_CHECK(want == wanted - read.held_size());

        if (next == pieces.size()) {
            now += IDLE_READ_MS;
            *delivered = 0;
            return 1;
        }
        Piece &piece = pieces[next];
        const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(want, piece.len));
        now += piece.ms;
        if (piece.fails) {
            // A failed read may leave anything in the buffer and any count.
            std::memset(dst, 0xA5, n);
            *delivered = n;
            next++;
            return 0;
        }
        if (n > 0) {
            std::memcpy(dst, piece.bytes, n);
            read.append(piece.bytes, n);
            piece.bytes += n;
            piece.len -= n;
        }
        if (piece.len == 0)
            next++;
        *delivered = n;
        return 1;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in = {data, size};
    Port port = {};
    const std::uint8_t size_choice = in.byte();
    port.wanted = size_choice < 0x80
        ? static_cast<std::uint32_t>(STATUS_REPLY_SIZE)
        : 3 + ((static_cast<std::uint32_t>(size_choice & 0x7F) << 8 | in.byte()) % (STATUS_WORK_SIZE + 3));
    port.budget_ms = BUDGET_UNIT_MS * in.byte();
    port.start = port.now = in.u32();
    port.pieces.reserve(size / 2);
    port.read.bytes.reserve(size);
    while (!in.empty()) {
        const std::uint8_t control = in.byte();
        Piece piece = {nullptr, 0, control & 0x7Fu, (control & 0x80) != 0};
        piece.bytes = in.bytes(in.byte(), &piece.len);
        port.pieces.push_back(piece);
    }

    // Exactly the caller's size, so that AddressSanitizer sees any byte
    // copied past it.
    Bytes dst(port.wanted);
    std::uint32_t count = 0xFFFFFFFF;
    const int ok = gather_status_reply(
        [&port](unsigned char *p, std::uint32_t want, std::uint32_t *delivered) { return port.transfer(p, want, delivered); },
        [&port] { return port.now; }, dst.data(), port.wanted, &count, port.budget_ms);

    if (port.wanted > STATUS_WORK_SIZE) {
        FUZZ_CHECK(!ok && count == 0 && port.calls == 0);
        return 0;
    }
    const Bytes held(port.read.bytes.begin() + port.read.held_from(), port.read.bytes.end());
    FUZZ_CHECK(count == held.size());
    FUZZ_CHECK(std::equal(held.begin(), held.end(), dst.begin()));
    FUZZ_CHECK(ok == (starts_with_mark(held) && count == port.wanted));
    if (!ok) {
        // Gave up only once the budget was spent.
        FUZZ_CHECK(static_cast<std::uint32_t>(port.now - port.start) >= port.budget_ms);
    }
    if (ok && port.wanted == STATUS_REPLY_SIZE) {
        // The model code is the frame's bytes 3 and 4, low byte first; the
        // code's upper bits play no part.
        const std::uint32_t code = static_cast<std::uint32_t>(dst[4]) << 8 | dst[3];
        FUZZ_CHECK(check_model(dst.data(), code));
        FUZZ_CHECK(check_model(dst.data(), code | static_cast<std::uint32_t>(size) << 16));
        FUZZ_CHECK(!check_model(dst.data(), code ^ 0x0001));
        FUZZ_CHECK(!check_model(dst.data(), code ^ 0x0100));
    }
    return 0;
}
