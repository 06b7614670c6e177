// What every fuzz target shares: reading its input front to back, and
// stopping with the broken property named when a check fails.
#ifndef VX318UT_FUZZ_INPUT_H
#define VX318UT_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Fields are read in order; past the end every field is zero and every run
// of bytes empty, so that an input of any length is a case.
struct FuzzInput {
    const std::uint8_t *data;
    std::size_t size;

    bool empty() const { return size == 0; }

    std::uint8_t byte()
    {
        if (size == 0)
            return 0;
        size--;
        return *data++;
    }

    // Big-endian, as the seeds are written.
    std::uint32_t u16()
    {
        const std::uint32_t high = byte();
        return high << 8 | byte();
    }

    std::uint32_t u32()
    {
        const std::uint32_t high = u16();
        return high << 16 | u16();
    }

    // Up to n bytes, fewer when the input ends first: where they start, and
    // their number in *len.
    const std::uint8_t *bytes(std::size_t n, std::size_t *len)
    {
        const std::uint8_t *start = data;
        *len = n < size ? n : size;
        data += *len;
        size -= *len;
        return start;
    }
};

// The input as typed text: a zero byte ends it, as it ends an edit
// control's text.
inline std::string typed_text(const std::uint8_t *data, std::size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    const std::size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

// A broken property aborts, so that libFuzzer keeps the input as a finding.
[[noreturn]] inline void fuzz_property_broken(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : fuzz_property_broken(#cond, __FILE__, __LINE__))

#endif
