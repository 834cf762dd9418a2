// SPDX-License-Identifier: MIT
#pragma once

// The AVX2 versions of the byte loops of kernels.h, and what they share
// with the AVX-512 ones: built where the compiler targets x86-64, run only
// when kernels.cpp finds the CPU reports AVX2.

#include <cstddef>
#include <cstdint>

#include "kernel_attributes.h"
#include "kernels.h"

// -DCHECKER_PLAIN_KERNELS=1 builds the plain loops alone: a reviewer's
// build, whose every byte goes through code short enough to read.
#ifndef CHECKER_PLAIN_KERNELS
#define CHECKER_PLAIN_KERNELS 0
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !CHECKER_PLAIN_KERNELS
#define CHECKER_X86 1
#endif

#if CHECKER_X86
#include <immintrin.h>

// Letter counting: a byte c becomes a one-hot bit in one of four groups of
// eight letters (a-h, i-p, q-x, y-z) by a 16-entry table lookup (pshufb):
//   low  = c +sat 0x0f : a..p land on 0x70..0x7f, q..z and up have bit 7 set
//   high = c - 0x71    : q..z land on 0x00..0x09, a..p on 0xf0..0xff
// and pshufb gives 0 for an index with bit 7 set. Table "first" holds
// 1 << j at entries 0..7 and "second" 1 << (j - 8) at entries 8..15, so
// low selects a-h and i-p, high selects q-x and y-z. Bytes outside a..z are
// caught by a separate min/max check of low (monotonic in c), so what they
// add to the bits does not matter.
//
// The one-hot vectors are summed bit-sliced: a carry-save (Harley-Seal)
// tree folds 16 vectors into running ones/twos/fours/eights and hands up a
// "sixteens" vector, which is added at once into a second, four-bit running
// count (weights 16 to 128). A block adds at most 16 sixteens, so each lane
// carries out of that count at most once a block: those carries, the
// "256s", are counted per bit position into 64-bit totals once a block, and
// the running state once at the end, so no lane counter can overflow. The
// sixteens are not kept: the kernels' stack stays small.
// Two groups go through the tree per pass over 256 vectors, then the same
// (L1-resident) bytes go through again for the other two groups.

// Reversed with a pshufb per 128-bit lane; the lanes are swapped after.
#define REV16 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0
#define ONEHOT_FIRST 1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0
#define ONEHOT_SECOND 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 16, 32, 64, -128
// Whitespace by low nibble: the one byte of that nibble that is a space (or
// 0 where there is none, which no byte of that nibble can equal).
#define SPACE_BY_NIBBLE 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0, 0

// Per-pass totals by bit position: slot 8 * group + bit.
using bit_totals = std::int64_t[16];

// Adds the per-pass totals to tally; pass 1 starts at 'q'.
inline void add_totals(const bit_totals& t, int pass, letter_tally& tally) {
    for (int i = 0; i < 16; ++i) {
        const int letter = 16 * pass + i;
        if (letter < 26) tally[static_cast<std::size_t>(letter)] += t[i];
    }
}

// Compiled for AVX2 (and optimised under g++ -O0), as declared here.
#define CHECKER_AVX2_TARGETS "avx2,popcnt"
#define CHECKER_AVX2 __attribute__((target(CHECKER_AVX2_TARGETS))) CHECKER_OPTIMISED

CHECKER_AVX2 bool count_letters_avx2(const unsigned char* p, std::size_t n, letter_tally& tally);
CHECKER_AVX2 bool mirrored_avx2(const unsigned char* f, const unsigned char* b, std::size_t n);
CHECKER_AVX2 bool count_mirrored_avx2(const unsigned char* f, const unsigned char* b, std::size_t n,
                                      letter_tally& tally);
CHECKER_AVX2 std::size_t space_run_avx2(const unsigned char* p, std::size_t n);
CHECKER_AVX2 void pack_avx2(const unsigned char* p, std::size_t n, unsigned char* out);
CHECKER_AVX2 void unpack_avx2(const unsigned char* in, std::size_t n, unsigned char* out);
#endif
