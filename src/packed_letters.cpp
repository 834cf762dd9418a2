#include "packed_letters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Letter i takes bits 5i to 5i+4 of the bytes read as one little-endian
// number, so eight letters fill five bytes exactly. 5i itself is never
// formed: with a 32-bit size_t it wraps once i passes 858,993,459.
constexpr std::uint64_t bytes_for(std::uint64_t letters) { return letters / 8 * 5 + (letters % 8 * 5 + 7) / 8; }

void put_code(unsigned char* d, std::size_t i, unsigned code) {
    const std::size_t at = i / 8 * 5 + i % 8 * 5 / 8;  // byte of bit 5i, without forming 5i
    const std::size_t shift = i % 8 * 5 % 8;
    const unsigned v = code << shift;
    d[at] |= static_cast<unsigned char>(v);
    if (shift > 3) d[at + 1] |= static_cast<unsigned char>(v >> 8);
}

unsigned code_at(const unsigned char* d, std::size_t i) {
    const std::size_t at = i / 8 * 5 + i % 8 * 5 / 8;
    const std::size_t shift = i % 8 * 5 % 8;
    const unsigned v = d[at] | (shift > 3 ? d[at + 1] << 8 : 0u);
    return (v >> shift) & 31u;
}

// Eight letters to five bytes and back, in a 64-bit word: the 5-bit codes
// are moved together in pairs, then fours, then eights.
void pack8(const unsigned char* p, unsigned char* out) {
    std::uint64_t x = 0;
    for (int j = 0; j < 8; ++j) x |= std::uint64_t(p[j] - 'a') << (8 * j);
    x = (x & 0x001f001f001f001fu) | ((x & 0x1f001f001f001f00u) >> 3);
    x = (x & 0x000003ff000003ffu) | ((x & 0x03ff000003ff0000u) >> 6);
    x = (x & 0x00000000000fffffu) | ((x & 0x000fffff00000000u) >> 12);
    for (int j = 0; j < 5; ++j) out[j] = static_cast<unsigned char>(x >> (8 * j));
}

void unpack8(const unsigned char* in, unsigned char* out) {
    std::uint64_t x = 0;
    for (int j = 0; j < 5; ++j) x |= std::uint64_t(in[j]) << (8 * j);
    x = (x & 0x00000000000fffffu) | ((x & 0x000000fffff00000u) << 12);
    x = (x & 0x000003ff000003ffu) | ((x & 0x000ffc00000ffc00u) << 6);
    x = (x & 0x001f001f001f001fu) | ((x & 0x03e003e003e003e0u) << 3);
    x += 0x6161616161616161u;  // each code back to its letter; no byte carries
    for (int j = 0; j < 8; ++j) out[j] = static_cast<unsigned char>(x >> (8 * j));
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
    auto* p = static_cast<unsigned char*>(std::realloc(mem_.get(), want));
    if (p == nullptr) return false;
    static_cast<void>(mem_.release());  // realloc has moved or kept the old block
    mem_.reset(p);
    std::memset(p + capacity_, 0, want - capacity_);
    capacity_ = want;
    return true;
}

bool packed_letters::add(const unsigned char* p, std::size_t k) {
    if (k > limit_ - size_ || !reserve(size_ + k)) return false;
    unsigned char* d = mem_.get();
    std::size_t i = 0;
    for (; i < k && (size_ + i) % 8 != 0; ++i) put_code(d, size_ + i, static_cast<unsigned>(p[i] - 'a'));
    for (; i + 8 <= k; i += 8) pack8(p + i, d + (size_ + i) / 8 * 5);
    for (; i < k; ++i) put_code(d, size_ + i, static_cast<unsigned>(p[i] - 'a'));
    size_ += k;
    return true;
}

void packed_letters::get(std::size_t from, std::size_t k, unsigned char* out) const {
    const unsigned char* d = mem_.get();
    std::size_t i = 0;
    for (; i < k && (from + i) % 8 != 0; ++i) out[i] = static_cast<unsigned char>('a' + code_at(d, from + i));
    for (; i + 8 <= k; i += 8) unpack8(d + (from + i) / 8 * 5, out + i);
    for (; i < k; ++i) out[i] = static_cast<unsigned char>('a' + code_at(d, from + i));
}
