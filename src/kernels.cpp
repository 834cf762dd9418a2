// SPDX-License-Identifier: MIT
#include "kernels.h"

#include "kernel_sets.h"
#include "kernels_avx2.h"
#include "kernels_avx512.h"
#include "kernels_avx512vbmi.h"
#include "kernels_plain.h"

#if CHECKER_X86
#include <cpuid.h>
// glibc 2.33 and later publish the CPU features they found at start-up; a
// compiler without __has_include (before C++17) asks cpuid itself.
#if defined(__GLIBC__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#define CHECKER_GLIBC_CPU 1
#endif
#endif
#endif

// Which version runs is decided here alone, once the CPU is known.

namespace {

constexpr kernel_set plain_set{"plain",          "",                   0,               count_letters_plain,
                               mirrored_plain,   count_mirrored_plain, space_run_plain, pack_plain,
                               unpack_plain};

#if CHECKER_X86
constexpr std::uint32_t avx2_features = feature_popcnt | feature_ymm_state | feature_avx2;
constexpr std::uint32_t avx512_features =
    avx2_features | feature_zmm_state | feature_avx512f | feature_avx512bw;
constexpr std::uint32_t vbmi_features =
    avx512_features | feature_avx512vbmi | feature_avx512bitalg | feature_gfni;

constexpr kernel_set sets[] = {
    plain_set,
    {"avx2", CHECKER_AVX2_TARGETS, avx2_features, count_letters_avx2, mirrored_avx2, count_mirrored_avx2,
     space_run_avx2, pack_avx2, unpack_avx2},
    // The packing gains nothing from wider vectors: AVX2's does.
    {"avx512bw", CHECKER_AVX512_TARGETS "," CHECKER_AVX2_TARGETS, avx512_features, count_letters_avx512,
     mirrored_avx512, count_mirrored_avx512, space_run_avx512, pack_avx2, unpack_avx2},
    // Only the counts gain from VBMI: the rest is AVX-512BW's.
    {"avx512vbmi", CHECKER_AVX512VBMI_TARGETS "," CHECKER_AVX512_TARGETS "," CHECKER_AVX2_TARGETS, vbmi_features,
     count_letters_vbmi, mirrored_avx512, count_mirrored_vbmi, space_run_avx512, pack_avx2, unpack_avx2},
};

// What the CPU and the operating system support. Not __builtin_cpu_supports:
// its detection runs at every process start, and in a virtual machine each
// cpuid costs tens of microseconds. glibc has asked already, at start-up,
// and hands out what it found for the price of a call; its header is C that
// clang's C++ does not take, so the call is declared here. Elsewhere cpuid
// and xgetbv are asked when a long stretch comes.
#if defined(CHECKER_GLIBC_CPU)
// glibc's record of one group of cpuid words: as reported, and as usable.
struct glibc_cpuid_words {
    unsigned reported[4];
    unsigned active[4];
};
extern "C" const glibc_cpuid_words* __x86_get_cpuid_feature_leaf(unsigned leaf);  // NOLINT(bugprone-reserved-identifier)

// glibc's usable words: a feature is usable there only when the system
// saves its registers, so its AVX bit says the AVX state is saved and its
// AVX-512F bit the AVX-512 state.
cpu_words read_cpu() {
    constexpr unsigned ebx = 1;
    constexpr unsigned ecx = 2;
    const glibc_cpuid_words* leaf1 = __x86_get_cpuid_feature_leaf(0);
    const glibc_cpuid_words* leaf7 = __x86_get_cpuid_feature_leaf(1);
    cpu_words w{leaf1->active[ecx], leaf7->active[ebx], leaf7->active[ecx], false, false};
    w.ymm_saved = ((w.leaf1_ecx >> 28) & 1u) != 0;
    w.zmm_saved = ((w.leaf7_ebx >> 16) & 1u) != 0;
    return w;
}
#else
cpu_words read_cpu() {
    cpu_words w{0, 0, 0, false, false};
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return w;
    w.leaf1_ecx = c;
    constexpr unsigned osxsave = 1u << 27;
    constexpr unsigned avx = 1u << 28;
    if ((c & osxsave) != 0 && (c & avx) != 0) {
        unsigned saved = 0;  // which register states the system saves: xgetbv(0), low word
        unsigned high = 0;
        __asm__("xgetbv" : "=a"(saved), "=d"(high) : "c"(0));
        static_cast<void>(high);
        constexpr unsigned ymm = 0x6;   // SSE and AVX state
        constexpr unsigned zmm = 0xe6;  // and the opmask and upper ZMM state
        w.ymm_saved = (saved & ymm) == ymm;
        w.zmm_saved = (saved & zmm) == zmm;
    }
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) {
        w.leaf7_ebx = b;
        w.leaf7_ecx = c;
    }
    return w;
}
#endif
#else
constexpr kernel_set sets[] = {plain_set};
#endif

constexpr std::size_t set_count = sizeof sets / sizeof sets[0];

// Whether bit `bit` of word is set.
bool has(std::uint32_t word, unsigned bit) { return ((word >> bit) & 1u) != 0; }

#if CHECKER_X86 && !CHECKER_GLIBC_CPU
// Which of sets this CPU runs best, found on first use: cpuid is slow to ask
// in a virtual machine. Null until then.
const kernel_set* chosen = nullptr;
#endif

// The widest version this CPU runs.
const kernel_set& best() {
#if CHECKER_X86
#if !CHECKER_GLIBC_CPU
    if (chosen != nullptr) return *chosen;
    chosen = &kernels_for(cpu_features_of(read_cpu()));
    return *chosen;
#else
    return kernels_for(cpu_features_of(read_cpu()));
#endif
#else
    return sets[0];
#endif
}

}  // namespace

// Each bit where the CPU reports it: cpuid leaf 1 ecx, leaf 7 ebx and ecx.
std::uint32_t cpu_features_of(const cpu_words& w) {
    std::uint32_t f = 0;
    if (has(w.leaf1_ecx, 23)) f |= feature_popcnt;
    if (w.ymm_saved) f |= feature_ymm_state;
    if (w.ymm_saved && w.zmm_saved) f |= feature_zmm_state;
    if (has(w.leaf7_ebx, 5)) f |= feature_avx2;
    if (has(w.leaf7_ebx, 16)) f |= feature_avx512f;
    if (has(w.leaf7_ebx, 30)) f |= feature_avx512bw;
    if (has(w.leaf7_ecx, 1)) f |= feature_avx512vbmi;
    if (has(w.leaf7_ecx, 8)) f |= feature_gfni;
    if (has(w.leaf7_ecx, 12)) f |= feature_avx512bitalg;
    return f;
}

const kernel_set& kernels_for(std::uint32_t features) {
    std::size_t widest = 0;
    for (std::size_t i = 0; i < set_count; ++i) {
        if ((sets[i].features & ~features) == 0) widest = i;
    }
    return sets[widest];
}

bool kernel_supported(const kernel_set& k) {
#if CHECKER_X86
    return (k.features & ~cpu_features_of(read_cpu())) == 0;
#else
    return k.features == 0;
#endif
}

// Short stretches, the whole of a small test, take the plain loops: the
// CPU is asked what it supports only when a long one comes.
constexpr std::size_t short_stretch = 256;

bool count_letters(const unsigned char* p, std::size_t n, letter_tally& tally) {
    return n < short_stretch ? count_short(p, n, tally) : best().count_letters(p, n, tally);
}

bool mirrored(const unsigned char* f, const unsigned char* b, std::size_t n) {
    return n < short_stretch ? mirrored_plain(f, b, n) : best().mirrored(f, b, n);
}

bool count_mirrored(const unsigned char* f, const unsigned char* b, std::size_t n, letter_tally& tally) {
    return n < short_stretch ? mirrored_plain(f, b, n) && count_short(f, n, tally)
                             : best().count_mirrored(f, b, n, tally);
}

std::size_t space_run(const unsigned char* p, std::size_t n) {
    return n < short_stretch ? space_run_plain(p, n) : best().space_run(p, n);
}

void pack_letters(const unsigned char* p, std::size_t n, unsigned char* out) {
    if (n < short_stretch) {
        pack_plain(p, n, out);
    } else {
        best().pack_letters(p, n, out);
    }
}

void unpack_letters(const unsigned char* in, std::size_t n, unsigned char* out) {
    if (n < short_stretch) {
        unpack_plain(in, n, out);
    } else {
        best().unpack_letters(in, n, out);
    }
}

const kernel_set* kernel_sets(std::size_t& n) {
    n = set_count;
    return sets;
}
