// SPDX-License-Identifier: MIT
#include "packed_letters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernel_attributes.h"
#include "kernels.h"

namespace {

// Letter i takes bits 5i to 5i+4 of the bytes read as one little-endian
// number, so each group of eight letters fills five bytes exactly. 5i itself
// is never formed: with a 32-bit size_t it wraps once i passes 858,993,459.
constexpr std::uint64_t bytes_for(std::uint64_t letters) { return (letters + 7) / 8 * 5; }

// A group's bytes are cleared when its first letter is put (or written
// whole by pack_letters), not when memory is had: a page is touched only
// once letters reach it, and each first touch costs the kernel a fault.
CHECKER_INLINE void put_code(unsigned char* d, std::size_t i, unsigned code) {
    unsigned char* group = d + i / 8 * 5;
    if (i % 8 == 0) std::memset(group, 0, 5);
    const std::size_t at = i % 8 * 5 / 8;  // byte of bit 5i in its group
    const std::size_t shift = i % 8 * 5 % 8;
    const unsigned v = code << shift;
    group[at] |= static_cast<unsigned char>(v);
    if (shift > 3) group[at + 1] |= static_cast<unsigned char>(v >> 8);
}

CHECKER_INLINE unsigned code_at(const unsigned char* d, std::size_t i) {
    const std::size_t at = i / 8 * 5 + i % 8 * 5 / 8;
    const std::size_t shift = i % 8 * 5 % 8;
    const unsigned v = d[at] | (shift > 3 ? d[at + 1] << 8 : 0u);
    return (v >> shift) & 31u;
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
    capacity_ = want;
    return true;
}

bool packed_letters::add(const unsigned char* p, std::size_t k) {
    if (k > limit_ - size_ || !reserve(size_ + k)) return false;
    unsigned char* d = mem_;
    std::size_t i = 0;
    for (; i < k && (size_ + i) % 8 != 0; ++i) put_code(d, size_ + i, static_cast<unsigned>(p[i] - 'a'));
    const std::size_t whole = (k - i) / 8 * 8;  // letters from here that fill whole groups of eight
    pack_letters(p + i, whole, d + (size_ + i) / 8 * 5);
    for (i += whole; i < k; ++i) put_code(d, size_ + i, static_cast<unsigned>(p[i] - 'a'));
    size_ += k;
    return true;
}

void packed_letters::get(std::size_t from, std::size_t k, unsigned char* out) const {
    const unsigned char* d = mem_;
    std::size_t i = 0;
    for (; i < k && (from + i) % 8 != 0; ++i) out[i] = static_cast<unsigned char>('a' + code_at(d, from + i));
    const std::size_t whole = (k - i) / 8 * 8;
    unpack_letters(d + (from + i) / 8 * 5, whole, out + i);
    for (i += whole; i < k; ++i) out[i] = static_cast<unsigned char>('a' + code_at(d, from + i));
}
