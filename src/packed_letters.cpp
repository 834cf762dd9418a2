#include "packed_letters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Letter i takes bits 5i to 5i+4 of the bytes read as one little-endian
// number, so eight letters fill five bytes exactly.
constexpr std::size_t bytes_for(std::size_t letters) { return (5 * letters + 7) / 8; }

void put_code(unsigned char* d, std::size_t i, unsigned code) {
    const std::size_t bit = 5 * i;
    const unsigned v = code << (bit % 8);
    d[bit / 8] |= static_cast<unsigned char>(v);
    if (bit % 8 > 3) d[bit / 8 + 1] |= static_cast<unsigned char>(v >> 8);
}

unsigned code_at(const unsigned char* d, std::size_t i) {
    const std::size_t bit = 5 * i;
    const unsigned v = d[bit / 8] | (bit % 8 > 3 ? d[bit / 8 + 1] << 8 : 0u);
    return (v >> (bit % 8)) & 31u;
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

bool packed_letters::reserve(std::size_t letters) {
    const std::size_t need = bytes_for(letters);
    if (need <= capacity_) return true;
    const std::size_t want = std::min(bytes_for(limit_), std::max({2 * capacity_, need, std::size_t{4096}}));
    auto* p = static_cast<unsigned char*>(std::realloc(mem_.get(), want));
    if (p == nullptr) return false;
    static_cast<void>(mem_.release());  // realloc has moved or kept the old block
    mem_.reset(p);
    std::memset(p + capacity_, 0, want - capacity_);
    capacity_ = want;
    return true;
}

bool packed_letters::add(const unsigned char* p, std::size_t k) {
    if (size_ + k > limit_ || !reserve(size_ + k)) return false;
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
