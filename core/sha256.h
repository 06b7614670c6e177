// SHA-256 (FIPS 180-4) of a block of bytes in memory: the queue lock's name
// is made from it, and a hash of our own keeps the system's crypto
// provider, and all it loads, out of both programs.
#ifndef VX318UT_CORE_SHA256_H
#define VX318UT_CORE_SHA256_H

#include <array>
#include <cstddef>

typedef std::array<unsigned char, 32> Sha256Digest;

Sha256Digest sha256(const void *data, std::size_t size);

#endif
