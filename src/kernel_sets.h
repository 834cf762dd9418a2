// SPDX-License-Identifier: MIT
#pragma once

// Every version of the byte loops of kernels.h as a table, for tests and
// benchmarks that hold each one against the plain one.

#include <cstddef>

#include "kernels.h"

// One version's loops.
struct kernel_set {
    const char* name;
    const char* needs;    // the CPU features it uses, for logs
    bool (*supported)();  // whether this CPU can run it
    bool (*count_letters)(const unsigned char* p, std::size_t n, letter_tally& tally);
    bool (*mirrored)(const unsigned char* f, const unsigned char* b, std::size_t n);
    bool (*count_mirrored)(const unsigned char* f, const unsigned char* b, std::size_t n, letter_tally& tally);
    std::size_t (*space_run)(const unsigned char* p, std::size_t n);
    void (*pack_letters)(const unsigned char* p, std::size_t n, unsigned char* out);
    void (*unpack_letters)(const unsigned char* in, std::size_t n, unsigned char* out);
};

// Every version built into this program, the plain one first; n is set to
// how many there are.
const kernel_set* kernel_sets(std::size_t& n);
