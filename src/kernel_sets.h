// SPDX-License-Identifier: MIT
#pragma once

// Every version of the byte loops of kernels.h as a table, for tests and
// benchmarks that hold each one against the plain one, and how one is
// picked from what the CPU reports.

#include <cstddef>
#include <cstdint>

#include "kernels.h"

// What a version needs of the CPU and the system, one bit each.
enum cpu_feature : std::uint32_t {
    feature_popcnt = 1u << 0,
    feature_ymm_state = 1u << 1,  // the system saves the AVX registers
    feature_avx2 = 1u << 2,
    feature_zmm_state = 1u << 3,  // the system saves the AVX-512 registers
    feature_avx512f = 1u << 4,
    feature_avx512bw = 1u << 5,
    feature_avx512vbmi = 1u << 6,
    feature_avx512bitalg = 1u << 7,
    feature_gfni = 1u << 8,
};

// One version's loops.
struct kernel_set {
    const char* name;
    const char* targets;     // the target attributes its loops are compiled with
    std::uint32_t features;  // what it needs: cpu_feature bits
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

// The words of cpuid (leaf 1, and leaf 7 subleaf 0) the choice reads, and
// whether the system saves the vector registers those features use.
struct cpu_words {
    std::uint32_t leaf1_ecx;
    std::uint32_t leaf7_ebx;
    std::uint32_t leaf7_ecx;
    bool ymm_saved;
    bool zmm_saved;
};

// The cpu_feature bits those words report.
std::uint32_t cpu_features_of(const cpu_words& w);

// The widest version that needs nothing beyond features.
const kernel_set& kernels_for(std::uint32_t features);

// Whether this CPU runs k.
bool kernel_supported(const kernel_set& k);
