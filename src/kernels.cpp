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

bool always() { return true; }

constexpr kernel_set plain_set{"plain",          "nothing",           always,         count_letters_plain,
                               mirrored_plain,   count_mirrored_plain, space_run_plain, pack_plain,
                               unpack_plain};

#if CHECKER_X86
// What the CPU and the operating system support. Not __builtin_cpu_supports:
// its detection runs at every process start, and in a virtual machine each
// cpuid costs tens of microseconds. glibc has asked already, at start-up,
// and hands out what it found for the price of a call; its header is C that
// clang's C++ does not take, so the call is declared here. Elsewhere cpuid
// and xgetbv are asked when a long stretch comes.
struct cpu_features {
    bool avx2 = false;
    bool avx512bw = false;  // and AVX2, whose packing that set uses
    bool avx512vbmi = false;  // and AVX-512BW, BITALG and GFNI
};

#if defined(CHECKER_GLIBC_CPU)
// glibc's record of one group of cpuid words: as reported, and as usable.
struct glibc_cpuid_words {
    unsigned reported[4];
    unsigned active[4];
};
extern "C" const glibc_cpuid_words* __x86_get_cpuid_feature_leaf(unsigned leaf);  // NOLINT(bugprone-reserved-identifier)

// Whether glibc found bit `bit` of register `reg` (eax 0 .. edx 3) of its
// cpuid group `group` (0: leaf 1, 1: leaf 7) usable.
bool active(unsigned group, unsigned reg, unsigned bit) {
    return ((__x86_get_cpuid_feature_leaf(group)->active[reg] >> bit) & 1u) != 0;
}

cpu_features read_cpu() {
    cpu_features f;
    constexpr unsigned ebx = 1;
    constexpr unsigned ecx = 2;
    const bool popcnt = active(0, ecx, 23);
    f.avx2 = popcnt && active(1, ebx, 5);
    f.avx512bw = f.avx2 && active(1, ebx, 16) && active(1, ebx, 30);
    f.avx512vbmi = f.avx512bw && active(1, ecx, 1) && active(1, ecx, 8) && active(1, ecx, 12);
    return f;
}
#else
cpu_features read_cpu() {
    cpu_features f;
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return f;
    constexpr unsigned popcnt = 1u << 23;
    constexpr unsigned osxsave = 1u << 27;
    constexpr unsigned avx = 1u << 28;
    if ((c & popcnt) == 0 || (c & osxsave) == 0 || (c & avx) == 0) return f;
    unsigned saved = 0;  // which register states the system saves: xgetbv(0), low word
    unsigned high = 0;
    __asm__("xgetbv" : "=a"(saved), "=d"(high) : "c"(0));
    static_cast<void>(high);
    constexpr unsigned ymm = 0x6;   // SSE and AVX state
    constexpr unsigned zmm = 0xe6;  // and the opmask and upper ZMM state
    if ((saved & ymm) != ymm || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return f;
    constexpr unsigned avx2 = 1u << 5;
    constexpr unsigned avx512f = 1u << 16;
    constexpr unsigned avx512bw = 1u << 30;
    f.avx2 = (b & avx2) != 0;
    f.avx512bw = f.avx2 && (saved & zmm) == zmm && (b & avx512f) != 0 && (b & avx512bw) != 0;
    constexpr unsigned vbmi = 1u << 1;
    constexpr unsigned gfni = 1u << 8;
    constexpr unsigned bitalg = 1u << 12;
    f.avx512vbmi = f.avx512bw && (c & vbmi) != 0 && (c & gfni) != 0 && (c & bitalg) != 0;
    return f;
}
#endif

bool avx2_supported() { return read_cpu().avx2; }

bool avx512_supported() { return read_cpu().avx512bw; }

bool vbmi_supported() { return read_cpu().avx512vbmi; }

constexpr kernel_set sets[] = {
    plain_set,
    {"avx2", "AVX2, POPCNT", avx2_supported, count_letters_avx2, mirrored_avx2, count_mirrored_avx2,
     space_run_avx2, pack_avx2, unpack_avx2},
    // The packing gains nothing from wider vectors: AVX2's does.
    {"avx512bw", "AVX-512F, AVX-512BW, AVX2, POPCNT", avx512_supported, count_letters_avx512, mirrored_avx512,
     count_mirrored_avx512, space_run_avx512, pack_avx2, unpack_avx2},
    // Only the counts gain from VBMI: the rest is AVX-512BW's.
    {"avx512vbmi", "AVX-512F, AVX-512BW, AVX-512 VBMI, AVX-512 BITALG, GFNI, AVX2, POPCNT", vbmi_supported,
     count_letters_vbmi, mirrored_avx512, count_mirrored_vbmi, space_run_avx512, pack_avx2, unpack_avx2},
};
#else
constexpr kernel_set sets[] = {plain_set};
#endif

constexpr std::size_t set_count = sizeof sets / sizeof sets[0];

#if CHECKER_X86 && !CHECKER_GLIBC_CPU
// Which of sets this CPU runs best, found on first use: cpuid is slow to ask
// in a virtual machine. -1 until then.
int chosen = -1;
#endif

// The widest version this CPU runs.
const kernel_set& best() {
#if CHECKER_X86
#if !CHECKER_GLIBC_CPU
    if (chosen >= 0) return sets[chosen];
#endif
    const cpu_features f = read_cpu();
    const int widest = f.avx512vbmi ? 3 : f.avx512bw ? 2 : f.avx2 ? 1 : 0;
#if !CHECKER_GLIBC_CPU
    chosen = widest;
#endif
    return sets[widest];
#else
    return sets[0];
#endif
}

}  // namespace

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
