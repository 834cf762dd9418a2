// SPDX-License-Identifier: MIT
#pragma once

// The byte loops of the answer scan. Each has a plain version that runs on
// any CPU (kernels_plain.cpp); on x86-64 wider versions (kernels_avx2.cpp,
// kernels_avx512.cpp, kernels_avx512vbmi.cpp) are picked at run time, in
// kernels.cpp, by what the CPU supports. Every version gives exactly the
// plain version's result.
// The attributes the loops are compiled with are in kernel_attributes.h,
// and every version as a table, for tests and benchmarks, in kernel_sets.h.

#include <array>
#include <cstddef>
#include <cstdint>

using letter_tally = std::array<std::int64_t, 26>;  // slot 0 is 'a', slot 25 is 'z'

// Adds to tally how often each letter a..z occurs among the n bytes at p.
// Gives false when one of the bytes is not a letter; tally is then
// unspecified.
bool count_letters(const unsigned char* p, std::size_t n, letter_tally& tally);

// True when the n bytes at f are the n bytes at b in reverse order.
bool mirrored(const unsigned char* f, const unsigned char* b, std::size_t n);

// Both at once: adds the letters of the n bytes at f to tally, and gives
// true when each of them is a letter and they are the n bytes at b in
// reverse order; tally is unspecified when it gives false.
bool count_mirrored(const unsigned char* f, const unsigned char* b, std::size_t n, letter_tally& tally);

// How many of the n bytes at p, from the first, are whitespace as isspace()
// means it in the "C" locale: space, \t, \n, \v, \f, \r.
std::size_t space_run(const unsigned char* p, std::size_t n);

// Letters held five bits each, eight in five bytes: letter i of a run takes
// bits 5i to 5i+4 of the bytes read as one little-endian number. n is a
// multiple of 8. pack_letters writes the n / 8 * 5 bytes for the n letters
// at p (each 'a'..'z') to out; unpack_letters reads them at in and writes
// the n letters to out.
void pack_letters(const unsigned char* p, std::size_t n, unsigned char* out);
void unpack_letters(const unsigned char* in, std::size_t n, unsigned char* out);
