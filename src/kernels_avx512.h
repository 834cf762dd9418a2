// SPDX-License-Identifier: MIT
#pragma once

// The AVX-512BW versions of the byte loops of kernels.h, for x86-64 CPUs
// that report AVX-512BW and AVX2: the packing is AVX2's, which wider
// vectors do not make faster.

#include <cstddef>

#include "kernels.h"
#include "kernels_avx2.h"

#if CHECKER_X86
#define CHECKER_AVX512_TARGETS "avx512f,avx512bw,popcnt"
#define CHECKER_AVX512 __attribute__((target(CHECKER_AVX512_TARGETS))) CHECKER_OPTIMISED

CHECKER_AVX512 bool count_letters_avx512(const unsigned char* p, std::size_t n, letter_tally& tally);
CHECKER_AVX512 bool mirrored_avx512(const unsigned char* f, const unsigned char* b, std::size_t n);
CHECKER_AVX512 bool count_mirrored_avx512(const unsigned char* f, const unsigned char* b, std::size_t n,
                                          letter_tally& tally);
CHECKER_AVX512 std::size_t space_run_avx512(const unsigned char* p, std::size_t n);
#endif
