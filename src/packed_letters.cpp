#include "packed_letters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernels.h"

namespace {

// Letter i takes bits 5i to 5i+4 of the bytes read as one little-endian
// number, so eight letters fill five bytes exactly. 5i itself is never
// formed: with a 32-bit size_t it wraps once i passes 858,993,459.
constexpr std::uint64_t bytes_for(std::uint64_t letters) { return letters / 8 * 5 + (letters % 8 * 5 + 7) / 8; }

CHECKER_INLINE void put_code(unsigned char* d, std::size_t i, unsigned code) {
    const std::size_t at = i / 8 * 5 + i % 8 * 5 / 8;  // byte of bit 5i, without forming 5i
    const std::size_t shift = i % 8 * 5 % 8;
    const unsigned v = code << shift;
    d[at] |= static_cast<unsigned char>(v);
    if (shift > 3) d[at + 1] |= static_cast<unsigned char>(v >> 8);
}

CHECKER_INLINE unsigned code_at(const unsigned char* d, std::size_t i) {
    const std::size_t at = i / 8 * 5 + i % 8 * 5 / 8;
    const std::size_t shift = i % 8 * 5 % 8;
    const unsigned v = d[at] | (shift > 3 ? d[at + 1] << 8 : 0u);
    return (v >> shift) & 31u;
}

#if defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool big_endian = true;
#else
constexpr bool big_endian = false;  // every target without the macros (MSVC's) is little-endian
#endif

// Written out in shifts; compilers make one byte-swap instruction of each.
CHECKER_INLINE std::uint64_t swap64(std::uint64_t v) {
    v = ((v & 0x00ff00ff00ff00ffu) << 8) | ((v >> 8) & 0x00ff00ff00ff00ffu);
    v = ((v & 0x0000ffff0000ffffu) << 16) | ((v >> 16) & 0x0000ffff0000ffffu);
    return (v << 32) | (v >> 32);
}

CHECKER_INLINE std::uint32_t swap32(std::uint32_t v) {
    v = ((v & 0x00ff00ffu) << 8) | ((v >> 8) & 0x00ff00ffu);
    return (v << 16) | (v >> 16);
}

// Whole words through memcpy, the first byte the lowest, on any machine: the
// packing below is arithmetic on numbers, not on byte order.
CHECKER_INLINE std::uint64_t load_le64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return big_endian ? swap64(v) : v;
}

CHECKER_INLINE void store_le64(unsigned char* p, std::uint64_t v) {
    if (big_endian) v = swap64(v);
    std::memcpy(p, &v, sizeof v);
}

CHECKER_INLINE std::uint32_t load_le32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return big_endian ? swap32(v) : v;
}

CHECKER_INLINE void store_le32(unsigned char* p, std::uint32_t v) {
    if (big_endian) v = swap32(v);
    std::memcpy(p, &v, sizeof v);
}

constexpr std::uint64_t each_a = 0x6161616161616161u;

// Eight letters to five bytes and back, in a 64-bit word: the 5-bit codes
// are moved together in pairs, then fours, then eights. Each byte is a
// letter, at least 'a', so taking 'a' from all eight at once borrows
// nothing; adding it back carries nothing. Five bytes are written and read,
// never the three after them.
CHECKER_INLINE void pack8(const unsigned char* p, unsigned char* out) {
    std::uint64_t x = load_le64(p) - each_a;
    x = (x & 0x001f001f001f001fu) | ((x & 0x1f001f001f001f00u) >> 3);
    x = (x & 0x000003ff000003ffu) | ((x & 0x03ff000003ff0000u) >> 6);
    x = (x & 0x00000000000fffffu) | ((x & 0x000fffff00000000u) >> 12);
    store_le32(out, static_cast<std::uint32_t>(x));
    out[4] = static_cast<unsigned char>(x >> 32);
}

CHECKER_INLINE void unpack8(const unsigned char* in, unsigned char* out) {
    std::uint64_t x = load_le32(in) | std::uint64_t{in[4]} << 32;
    x = (x & 0x00000000000fffffu) | ((x & 0x000000fffff00000u) << 12);
    x = (x & 0x000003ff000003ffu) | ((x & 0x000ffc00000ffc00u) << 6);
    x = (x & 0x001f001f001f001fu) | ((x & 0x03e003e003e003e0u) << 3);
    store_le64(out, x + each_a);
}

}  // namespace

packed_letters::packed_letters(std::int64_t limit) {
    // The largest block malloc can give is PTRDIFF_MAX bytes; a limit past
    // what that holds is cut to it, so add() fails there, never wraps.
    constexpr std::uint64_t most = PTRDIFF_MAX;
    const std::uint64_t letters = limit > 0 ? static_cast<std::uint64_t>(limit) : 0;
    const std::uint64_t held = std::min(letters, most / 5 * 8);  // bytes_for(held) <= most
    limit_ = static_cast<std::size_t>(held);
    max_bytes_ = static_cast<std::size_t>(bytes_for(held));
}

bool packed_letters::reserve(std::size_t letters) {
    const std::size_t need = static_cast<std::size_t>(bytes_for(letters));  // letters <= limit_: fits
    if (need <= capacity_) return true;
    const std::size_t twice = capacity_ <= max_bytes_ / 2 ? 2 * capacity_ : max_bytes_;
    const std::size_t want = std::min(max_bytes_, std::max({twice, need, std::size_t{4096}}));
    auto* p = static_cast<unsigned char*>(std::realloc(mem_, want));
    if (p == nullptr) return false;  // the old block is still held, and freed by release()
    mem_ = p;
    std::memset(p + capacity_, 0, want - capacity_);
    capacity_ = want;
    return true;
}

CHECKER_OPTIMISED bool packed_letters::add(const unsigned char* p, std::size_t k) {
    if (k > limit_ - size_ || !reserve(size_ + k)) return false;
    unsigned char* d = mem_;
    std::size_t i = 0;
    for (; i < k && (size_ + i) % 8 != 0; ++i) put_code(d, size_ + i, static_cast<unsigned>(p[i] - 'a'));
    for (; i + 8 <= k; i += 8) pack8(p + i, d + (size_ + i) / 8 * 5);
    for (; i < k; ++i) put_code(d, size_ + i, static_cast<unsigned>(p[i] - 'a'));
    size_ += k;
    return true;
}

CHECKER_OPTIMISED void packed_letters::get(std::size_t from, std::size_t k, unsigned char* out) const {
    const unsigned char* d = mem_;
    std::size_t i = 0;
    for (; i < k && (from + i) % 8 != 0; ++i) out[i] = static_cast<unsigned char>('a' + code_at(d, from + i));
    for (; i + 8 <= k; i += 8) unpack8(d + (from + i) / 8 * 5, out + i);
    for (; i < k; ++i) out[i] = static_cast<unsigned char>('a' + code_at(d, from + i));
}
