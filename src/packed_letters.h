// SPDX-License-Identifier: MIT
#pragma once

// Letters a..z held five bits each, eight in five bytes. The front half of a
// piped answer must be held until the back half arrives to be compared with
// it; packed, a 10 MB answer needs about 3 MB, under a judge's 4 MiB limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

class packed_letters {
public:
    // Holds at most limit letters. A limit whose bytes this machine can't
    // address is no error here: add() fails once it would need them.
    explicit packed_letters(std::int64_t limit);
    packed_letters(const packed_letters&) = delete;
    packed_letters& operator=(const packed_letters&) = delete;

    // Frees what is held. Called by the owner, not by a destructor: a
    // destructor on the scan's path would bring in the C++ runtime's
    // unwinding, which a checker linked against the C library alone lacks.
    void release() { std::free(mem_); mem_ = nullptr; size_ = capacity_ = 0; }

    // Appends the k letters at p, each 'a'..'z'; memory grows as they come.
    // False when it can't.
    bool add(const unsigned char* p, std::size_t k);

    // Writes the k letters held from position from to out, as bytes.
    void get(std::size_t from, std::size_t k, unsigned char* out) const;

    std::size_t size() const { return size_; }

private:
    bool reserve(std::size_t letters);

    unsigned char* mem_ = nullptr;  // from malloc; unset past the groups of letters held
    std::size_t size_ = 0;          // letters held
    std::size_t capacity_ = 0;      // bytes allocated
    std::size_t limit_ = 0;         // letters, at most what max_bytes_ can hold
    std::size_t max_bytes_ = 0;     // bytes for limit_ letters
};
