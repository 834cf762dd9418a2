// SPDX-License-Identifier: MIT
#pragma once

// The AVX-512 VBMI versions of the letter count and the mirror check, for
// x86-64 CPUs that report AVX-512BW, VBMI, BITALG and GFNI as well (Ice
// Lake, Zen 4 and later). The other loops are the AVX-512BW ones.

#include <cstddef>

#include "kernels.h"
#include "kernels_avx512.h"

#if CHECKER_X86
#define CHECKER_AVX512VBMI                                                                    \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512bitalg,gfni,popcnt"))) \
    CHECKER_OPTIMISED

CHECKER_AVX512VBMI bool count_letters_vbmi(const unsigned char* p, std::size_t n, letter_tally& tally);
CHECKER_AVX512VBMI bool mirrored_vbmi(const unsigned char* f, const unsigned char* b, std::size_t n);
#endif
