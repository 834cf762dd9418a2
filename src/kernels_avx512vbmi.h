// SPDX-License-Identifier: MIT
#pragma once

// The AVX-512 VBMI versions of the letter count, alone and with the mirror
// check in the same scan, for x86-64 CPUs that report AVX-512BW, VBMI,
// BITALG and GFNI as well (Ice Lake, Zen 4 and later). The other loops are
// the AVX-512BW ones: a mirror check alone that reverses with one vpermb
// measured slower on Zen 5 than pshufb and a lane shuffle (0.017 against
// 0.012 ns a byte); inside the count, whose tables keep the shuffle units
// busy too, the one vpermb costs less.

#include <cstddef>

#include "kernels.h"
#include "kernels_avx512.h"

#if CHECKER_X86
#define CHECKER_AVX512VBMI_TARGETS "avx512f,avx512bw,avx512vbmi,avx512bitalg,gfni,popcnt"
#define CHECKER_AVX512VBMI __attribute__((target(CHECKER_AVX512VBMI_TARGETS))) CHECKER_OPTIMISED

CHECKER_AVX512VBMI bool count_letters_vbmi(const unsigned char* p, std::size_t n, letter_tally& tally);
CHECKER_AVX512VBMI bool count_mirrored_vbmi(const unsigned char* f, const unsigned char* b, std::size_t n,
                                            letter_tally& tally);
#endif
