// SPDX-License-Identifier: MIT
#pragma once

// The plain versions of the byte loops of kernels.h: standard C++ only, for
// any compiler and any CPU. The wide versions take them for short stretches
// and for their tails.

#include <cstddef>

#include "kernel_attributes.h"
#include "kernels.h"

CHECKER_INLINE bool is_c_space(unsigned char c) {
    return c == 0x20 || static_cast<unsigned char>(c - 0x09) < 5;
}

// Each does what its namesake in kernels.h does; count_short goes byte by
// byte, for short stretches.
bool count_short(const unsigned char* p, std::size_t n, letter_tally& tally);
bool count_letters_plain(const unsigned char* p, std::size_t n, letter_tally& tally);
bool mirrored_plain(const unsigned char* f, const unsigned char* b, std::size_t n);
bool count_mirrored_plain(const unsigned char* f, const unsigned char* b, std::size_t n, letter_tally& tally);
std::size_t space_run_plain(const unsigned char* p, std::size_t n);
void pack_plain(const unsigned char* p, std::size_t n, unsigned char* out);
void unpack_plain(const unsigned char* in, std::size_t n, unsigned char* out);
