// SPDX-License-Identifier: MIT
#include "kernels_plain.h"

#include <cstdint>
#include <cstring>

namespace {

CHECKER_INLINE std::uint64_t load64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Written out in shifts so that it is portable; compilers turn it into one
// byte-swap instruction.
CHECKER_INLINE std::uint64_t reverse_bytes(std::uint64_t v) {
    v = ((v & 0x00ff00ff00ff00ffu) << 8) | ((v >> 8) & 0x00ff00ff00ff00ffu);
    v = ((v & 0x0000ffff0000ffffu) << 16) | ((v >> 16) & 0x0000ffff0000ffffu);
    return (v << 32) | (v >> 32);
}

#if defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool big_endian = true;
#else
constexpr bool big_endian = false;  // every target without the macros (MSVC's) is little-endian
#endif

// Whole words through memcpy, the first byte the lowest, on any machine: the
// packing below is arithmetic on numbers, not on byte order.
CHECKER_INLINE std::uint64_t load_le64(const unsigned char* p) {
    const std::uint64_t v = load64(p);
    return big_endian ? reverse_bytes(v) : v;
}

CHECKER_INLINE void store_le64(unsigned char* p, std::uint64_t v) {
    if (big_endian) v = reverse_bytes(v);
    std::memcpy(p, &v, sizeof v);
}

CHECKER_INLINE std::uint32_t load_le32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return big_endian ? static_cast<std::uint32_t>(reverse_bytes(v) >> 32) : v;
}

CHECKER_INLINE void store_le32(unsigned char* p, std::uint32_t v) {
    if (big_endian) v = static_cast<std::uint32_t>(reverse_bytes(v) >> 32);
    std::memcpy(p, &v, sizeof v);
}

constexpr std::uint64_t each_a = 0x6161616161616161u;

}  // namespace

// Byte by byte, for short stretches and for the tails of the wider loops.
bool count_short(const unsigned char* p, std::size_t n, letter_tally& tally) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned idx = static_cast<unsigned>(p[i]) - 'a';
        if (idx >= 26) return false;
        ++tally[idx];
    }
    return true;
}

// Four tables, so that consecutive bytes with the same value do not wait on
// one another's increment. A byte outside a..z shows as a non-zero slot
// outside the letter range once the stretch is counted. 16-bit slots keep
// the tables at 2 KiB of stack.
bool count_letters_plain(const unsigned char* p, std::size_t n, letter_tally& tally) {
    if (n < 256) return count_short(p, n, tally);
    // Each table slot counts at most a quarter of a stretch: no more than 65535.
    constexpr std::size_t stretch = std::size_t{4} * 65535;
    while (n > 0) {
        const std::size_t k = n < stretch ? n : stretch;
        std::uint16_t t[4][256] = {};
        std::size_t i = 0;
        for (; i + 4 <= k; i += 4) {
            ++t[0][p[i]];
            ++t[1][p[i + 1]];
            ++t[2][p[i + 2]];
            ++t[3][p[i + 3]];
        }
        for (; i < k; ++i) ++t[i % 4][p[i]];
        std::uint32_t stray = 0;
        for (unsigned c = 0; c < 256; ++c) {
            const std::uint32_t sum = std::uint32_t{t[0][c]} + t[1][c] + t[2][c] + t[3][c];
            if (c >= 'a' && c <= 'z') {
                tally[c - 'a'] += sum;
            } else {
                stray |= sum;
            }
        }
        if (stray != 0) return false;
        p += k;
        n -= k;
    }
    return true;
}

// Eight bytes at a time: the front word against the back word reversed.
bool mirrored_plain(const unsigned char* f, const unsigned char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        if (load64(f + i) != reverse_bytes(load64(b + n - i - 8))) return false;
    }
    for (; i < n; ++i) {
        if (f[i] != b[n - 1 - i]) return false;
    }
    return true;
}

bool count_mirrored_plain(const unsigned char* f, const unsigned char* b, std::size_t n, letter_tally& tally) {
    return mirrored_plain(f, b, n) && count_letters_plain(f, n, tally);
}

std::size_t space_run_plain(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n && is_c_space(p[i])) ++i;
    return i;
}

// Eight letters to five bytes and back, in a 64-bit word: the 5-bit codes
// are moved together in pairs, then fours, then eights. Each byte is a
// letter, at least 'a', so taking 'a' from all eight at once borrows
// nothing; adding it back carries nothing. Five bytes are written and read,
// never the three after them.
CHECKER_OPTIMISED void pack_plain(const unsigned char* p, std::size_t n, unsigned char* out) {
    for (std::size_t i = 0; i < n; i += 8, out += 5) {
        std::uint64_t x = load_le64(p + i) - each_a;
        x = (x & 0x001f001f001f001fu) | ((x & 0x1f001f001f001f00u) >> 3);
        x = (x & 0x000003ff000003ffu) | ((x & 0x03ff000003ff0000u) >> 6);
        x = (x & 0x00000000000fffffu) | ((x & 0x000fffff00000000u) >> 12);
        store_le32(out, static_cast<std::uint32_t>(x));
        out[4] = static_cast<unsigned char>(x >> 32);
    }
}

CHECKER_OPTIMISED void unpack_plain(const unsigned char* in, std::size_t n, unsigned char* out) {
    for (std::size_t i = 0; i < n; i += 8, in += 5) {
        std::uint64_t x = load_le32(in) | std::uint64_t{in[4]} << 32;
        x = (x & 0x00000000000fffffu) | ((x & 0x000000fffff00000u) << 12);
        x = (x & 0x000003ff000003ffu) | ((x & 0x000ffc00000ffc00u) << 6);
        x = (x & 0x001f001f001f001fu) | ((x & 0x03e003e003e003e0u) << 3);
        store_le64(out + i, x + each_a);
    }
}
