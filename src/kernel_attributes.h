// SPDX-License-Identifier: MIT
#pragma once

// How the byte loops of kernels.h are compiled, in each version and in
// packed_letters. Their helpers are inlined however the judge builds: a call
// per vector would cost more than the work. Under g++ -O0 the loops are also
// optimised, or every intrinsic's operands would go through the stack (tens
// of KiB of it once inlined). clang has no such attribute, and at -O0 it
// inlines nothing, keeping the frames small.

#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#define CHECKER_OPTIMISED __attribute__((optimize("O2")))
#else
#define CHECKER_OPTIMISED
#endif
#if defined(__GNUC__) && (defined(__OPTIMIZE__) || !defined(__clang__))
#define CHECKER_INLINE inline __attribute__((always_inline))
#else
#define CHECKER_INLINE inline
#endif
// A function kept out of its caller, so that its frame is not on the stack
// while the caller goes on: a block's fold, inlined twice, once a pass, would
// not share its spills, and a judge may give the checker 16 KiB.
#if defined(__GNUC__)
#define CHECKER_NOINLINE __attribute__((noinline))
#else
#define CHECKER_NOINLINE
#endif
