#include "kernels.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CHECKER_X86 1
#include <cpuid.h>
#include <immintrin.h>
// glibc 2.33 and later publish the CPU features they found at start-up; a
// compiler without __has_include (before C++17) asks cpuid itself.
#if defined(__GLIBC__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#define CHECKER_GLIBC_CPU 1
#endif
#endif
#endif

namespace {

// ---------------------------------------------------------------------------
// Plain versions: standard C++ only, for any compiler and any CPU.

CHECKER_INLINE bool is_c_space(unsigned char c) {
    return c == 0x20 || static_cast<unsigned char>(c - 0x09) < 5;
}

// Byte by byte, for short stretches and for the tails of the wider loops.
bool count_short(const unsigned char* p, std::size_t n, letter_tally& tally) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned idx = static_cast<unsigned>(p[i]) - 'a';
        if (idx >= 26) return false;
        ++tally[idx];
    }
    return true;
}

// Four tables, so that consecutive bytes with the same value do not wait on
// one another's increment. A byte outside a..z shows as a non-zero slot
// outside the letter range once the stretch is counted. 16-bit slots keep
// the tables at 2 KiB of stack.
bool count_letters_plain(const unsigned char* p, std::size_t n, letter_tally& tally) {
    if (n < 256) return count_short(p, n, tally);
    // Each table slot counts at most a quarter of a stretch: no more than 65535.
    constexpr std::size_t stretch = std::size_t{4} * 65535;
    while (n > 0) {
        const std::size_t k = n < stretch ? n : stretch;
        std::uint16_t t[4][256] = {};
        std::size_t i = 0;
        for (; i + 4 <= k; i += 4) {
            ++t[0][p[i]];
            ++t[1][p[i + 1]];
            ++t[2][p[i + 2]];
            ++t[3][p[i + 3]];
        }
        for (; i < k; ++i) ++t[i % 4][p[i]];
        std::uint32_t stray = 0;
        for (unsigned c = 0; c < 256; ++c) {
            const std::uint32_t sum = std::uint32_t{t[0][c]} + t[1][c] + t[2][c] + t[3][c];
            if (c >= 'a' && c <= 'z') {
                tally[c - 'a'] += sum;
            } else {
                stray |= sum;
            }
        }
        if (stray != 0) return false;
        p += k;
        n -= k;
    }
    return true;
}

CHECKER_INLINE std::uint64_t load64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Written out in shifts so that it is portable; compilers turn it into one
// byte-swap instruction.
CHECKER_INLINE std::uint64_t reverse_bytes(std::uint64_t v) {
    v = ((v & 0x00ff00ff00ff00ffu) << 8) | ((v >> 8) & 0x00ff00ff00ff00ffu);
    v = ((v & 0x0000ffff0000ffffu) << 16) | ((v >> 16) & 0x0000ffff0000ffffu);
    return (v << 32) | (v >> 32);
}

// Eight bytes at a time: the front word against the back word reversed.
bool mirrored_plain(const unsigned char* f, const unsigned char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        if (load64(f + i) != reverse_bytes(load64(b + n - i - 8))) return false;
    }
    for (; i < n; ++i) {
        if (f[i] != b[n - 1 - i]) return false;
    }
    return true;
}

std::size_t space_run_plain(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n && is_c_space(p[i])) ++i;
    return i;
}

bool always() { return true; }

constexpr kernel_set plain_set{"plain", always, count_letters_plain, mirrored_plain,
                               space_run_plain};

// ---------------------------------------------------------------------------
// Wider versions for x86-64, each compiled for its own instruction set and
// used only when the CPU reports it.
//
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

#if CHECKER_X86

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
void add_totals(const bit_totals& t, int pass, letter_tally& tally) {
    for (int i = 0; i < 16; ++i) {
        const int letter = 16 * pass + i;
        if (letter < 26) tally[static_cast<std::size_t>(letter)] += t[i];
    }
}

// ---- AVX2 -----------------------------------------------------------------

#define AVX2 __attribute__((target("avx2,popcnt"))) CHECKER_OPTIMISED

struct y2 {
    __m256i a, b;
};

AVX2 CHECKER_INLINE y2 zero_y2() { return {_mm256_setzero_si256(), _mm256_setzero_si256()}; }

// Carry-save add of three bit-slices: l gets the sum bits, h the carries.
AVX2 CHECKER_INLINE void csa(y2& h, y2& l, const y2& a, const y2& b, const y2& c) {
    const __m256i ua = _mm256_xor_si256(a.a, b.a);
    const __m256i ub = _mm256_xor_si256(a.b, b.b);
    h.a = _mm256_or_si256(_mm256_and_si256(a.a, b.a), _mm256_and_si256(ua, c.a));
    h.b = _mm256_or_si256(_mm256_and_si256(a.b, b.b), _mm256_and_si256(ub, c.b));
    l.a = _mm256_xor_si256(ua, c.a);
    l.b = _mm256_xor_si256(ub, c.b);
}

// Folds the 16 vectors in(0)..in(15) into s (ones, twos, fours, eights) and
// gives back the sixteens.
template <class In>
AVX2 CHECKER_INLINE y2 fold16(const In& in, y2 (&s)[4]) {
    y2 twos_a, twos_b, fours_a, fours_b, eights_a, eights_b, sixteens;
    csa(twos_a, s[0], s[0], in(0), in(1));
    csa(twos_b, s[0], s[0], in(2), in(3));
    csa(fours_a, s[1], s[1], twos_a, twos_b);
    csa(twos_a, s[0], s[0], in(4), in(5));
    csa(twos_b, s[0], s[0], in(6), in(7));
    csa(fours_b, s[1], s[1], twos_a, twos_b);
    csa(eights_a, s[2], s[2], fours_a, fours_b);
    csa(twos_a, s[0], s[0], in(8), in(9));
    csa(twos_b, s[0], s[0], in(10), in(11));
    csa(fours_a, s[1], s[1], twos_a, twos_b);
    csa(twos_a, s[0], s[0], in(12), in(13));
    csa(twos_b, s[0], s[0], in(14), in(15));
    csa(fours_b, s[1], s[1], twos_a, twos_b);
    csa(eights_b, s[2], s[2], fours_a, fours_b);
    csa(sixteens, s[3], s[3], eights_a, eights_b);
    return sixteens;
}

// Adds w times the number of lanes with each bit set to t. Doubling a byte
// moves its next lower bit into the top place, where movemask reads it.
AVX2 CHECKER_INLINE void add_bits(y2 v, std::int64_t w, bit_totals& t) {
    for (int bit = 7; bit >= 0; --bit) {
        t[bit] += w * __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(v.a)));
        t[8 + bit] += w * __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(v.b)));
        v.a = _mm256_add_epi8(v.a, v.a);
        v.b = _mm256_add_epi8(v.b, v.b);
    }
}

// The one-hot vectors of 32 bytes for one pass; pass 0 also keeps the
// min and max of the low index for the letter check.
template <int pass>
struct y_onehot {
    const unsigned char* p;
    __m256i first, second;
    __m256i* lo_min;
    __m256i* lo_max;
    AVX2 CHECKER_INLINE y2 operator()(int i) const {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + std::ptrdiff_t{32} * i));
        __m256i x;
        if (pass == 0) {
            x = _mm256_adds_epu8(c, _mm256_set1_epi8(0x0f));
            *lo_min = _mm256_min_epu8(*lo_min, x);
            *lo_max = _mm256_max_epu8(*lo_max, x);
        } else {
            x = _mm256_sub_epi8(c, _mm256_set1_epi8(0x71));
        }
        return {_mm256_shuffle_epi8(first, x), _mm256_shuffle_epi8(second, x)};
    }
};

// in(i) for i < m, zero after: folding zeros adds nothing.
template <class In>
struct y_padded {
    const In& in;
    int m;
    AVX2 CHECKER_INLINE y2 operator()(int i) const { return i < m ? in(i) : zero_y2(); }
};

// Adds the one-bit slices c into the four-bit running count s; the carry
// out of its top bit is or-ed into out.
AVX2 CHECKER_INLINE void ripple(y2 c, y2 (&s)[4], y2& out) {
    for (y2& level : s) {
        const y2 carry{_mm256_and_si256(level.a, c.a), _mm256_and_si256(level.b, c.b)};
        level.a = _mm256_xor_si256(level.a, c.a);
        level.b = _mm256_xor_si256(level.b, c.b);
        c = carry;
    }
    out.a = _mm256_or_si256(out.a, c.a);
    out.b = _mm256_or_si256(out.b, c.b);
}

// What one pass has folded so far: the two trees and the counted totals.
struct y2_pass {
    y2 s1[4];  // weights 1, 2, 4, 8
    y2 s2[4];  // weights 16, 32, 64, 128
    bit_totals t;
};

// Folds k <= 256 vectors at p into the pass state.
template <int pass>
AVX2 CHECKER_NOINLINE void count_block_avx2(const unsigned char* p, std::size_t k, y2_pass& st,
                          __m256i& lo_min, __m256i& lo_max) {
    const __m256i first = _mm256_setr_epi8(ONEHOT_FIRST, ONEHOT_FIRST);
    const __m256i second = _mm256_setr_epi8(ONEHOT_SECOND, ONEHOT_SECOND);
    // The running state in locals: stores through st could alias the bytes
    // at p, which would keep it in memory.
    y2 s1[4] = {st.s1[0], st.s1[1], st.s1[2], st.s1[3]};
    y2 s2[4] = {st.s2[0], st.s2[1], st.s2[2], st.s2[3]};
    y2 carries = zero_y2();
    const int full = static_cast<int>(k / 16);
    const int part = static_cast<int>(k % 16);
    int j = 0;
    for (; j < full; ++j) {
        const y_onehot<pass> in{p + std::ptrdiff_t{512} * j, first, second, &lo_min, &lo_max};
        ripple(fold16(in, s1), s2, carries);
    }
    if (part > 0) {
        const y_onehot<pass> in{p + std::ptrdiff_t{512} * j, first, second, &lo_min, &lo_max};
        ripple(fold16(y_padded<y_onehot<pass>>{in, part}, s1), s2, carries);
    }
    for (int level = 0; level < 4; ++level) {
        st.s1[level] = s1[level];
        st.s2[level] = s2[level];
    }
    add_bits(carries, 256, st.t);
}

// Counts what is left in the trees and adds the pass's totals to tally.
AVX2 void finish_pass(y2_pass& st, int pass, letter_tally& tally) {
    for (int level = 0; level < 4; ++level) {
        add_bits(st.s1[level], std::int64_t{1} << level, st.t);
        add_bits(st.s2[level], std::int64_t{16} << level, st.t);
    }
    add_totals(st.t, pass, tally);
}

// The two passes' state, over a KiB, in static storage like the read
// buffers: a judge may give the checker a stack of 16 KiB.
y2_pass y_passes[2];

AVX2 bool count_letters_avx2(const unsigned char* p, std::size_t n, letter_tally& tally) {
    if (n < 256) return count_short(p, n, tally);
    const std::size_t nv = n / 32;
    __m256i lo_min = _mm256_set1_epi8(-1);
    __m256i lo_max = _mm256_setzero_si256();
    y2_pass& st0 = y_passes[0];
    y2_pass& st1 = y_passes[1];
    std::memset(y_passes, 0, sizeof y_passes);
    // 256 vectors are 8 KiB: the second pass still finds them in L1.
    for (std::size_t v = 0; v < nv; v += 256) {
        const std::size_t k = nv - v < 256 ? nv - v : 256;
        count_block_avx2<0>(p + 32 * v, k, st0, lo_min, lo_max);
        count_block_avx2<1>(p + 32 * v, k, st1, lo_min, lo_max);
    }
    const __m256i low_ok = _mm256_cmpeq_epi8(_mm256_max_epu8(lo_min, _mm256_set1_epi8(0x70)), lo_min);
    const __m256i high_ok = _mm256_cmpeq_epi8(_mm256_min_epu8(lo_max, _mm256_set1_epi8(-0x77)), lo_max);
    if (_mm256_movemask_epi8(_mm256_and_si256(low_ok, high_ok)) != -1) return false;
    if (!count_short(p + 32 * nv, n % 32, tally)) return false;
    finish_pass(st0, 0, tally);
    finish_pass(st1, 1, tally);
    return true;
}

AVX2 bool mirrored_avx2(const unsigned char* f, const unsigned char* b, std::size_t n) {
    const __m256i rev = _mm256_setr_epi8(REV16, REV16);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const unsigned char* e = b + n - i;
        const __m256i f0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f + i));
        const __m256i f1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f + i + 32));
        __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e - 32));
        __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e - 64));
        b0 = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(b0, rev), 0x4e);
        b1 = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(b1, rev), 0x4e);
        const __m256i d = _mm256_or_si256(_mm256_xor_si256(f0, b0), _mm256_xor_si256(f1, b1));
        if (!_mm256_testz_si256(d, d)) return false;
    }
    return mirrored_plain(f + i, b, n - i);
}

AVX2 std::size_t space_run_avx2(const unsigned char* p, std::size_t n) {
    const __m256i table = _mm256_setr_epi8(SPACE_BY_NIBBLE, SPACE_BY_NIBBLE);
    std::size_t i = 0;
    // Most runs are empty or a line break: the first bytes go one by one.
    for (; i < n && i < 8; ++i) {
        if (!is_c_space(p[i])) return i;
    }
    for (; i + 32 <= n; i += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i ws = _mm256_cmpeq_epi8(c, _mm256_shuffle_epi8(table, c));
        const unsigned other = ~static_cast<unsigned>(_mm256_movemask_epi8(ws));
        if (other != 0) return i + static_cast<std::size_t>(__builtin_ctz(other));
    }
    return i + space_run_plain(p + i, n - i);
}

// What the CPU and the operating system support. Not __builtin_cpu_supports:
// its detection runs at every process start, and in a virtual machine each
// cpuid costs tens of microseconds. glibc has asked already, at start-up,
// and hands out what it found for the price of a call; its header is C that
// clang's C++ does not take, so the call is declared here. Elsewhere cpuid
// and xgetbv are asked when a long stretch comes.
struct cpu_features {
    bool avx2 = false;
    bool avx512bw = false;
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
    f.avx512bw = popcnt && active(1, ebx, 16) && active(1, ebx, 30);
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
    f.avx512bw = (saved & zmm) == zmm && (b & avx512f) != 0 && (b & avx512bw) != 0;
    return f;
}
#endif

bool avx2_supported() { return read_cpu().avx2; }

#undef AVX2

// ---- AVX-512BW --------------------------------------------------------------

#define AVX512 __attribute__((target("avx512f,avx512bw,popcnt"))) CHECKER_OPTIMISED

// The 16-byte tables four times over, loaded whole: g++ 12 warns about the
// unset source operand inside _mm512_broadcast_i32x4.
alignas(64) const signed char z_first[64] = {ONEHOT_FIRST, ONEHOT_FIRST, ONEHOT_FIRST,
                                             ONEHOT_FIRST};
alignas(64) const signed char z_second[64] = {ONEHOT_SECOND, ONEHOT_SECOND, ONEHOT_SECOND,
                                              ONEHOT_SECOND};
alignas(64) const signed char z_rev[64] = {REV16, REV16, REV16, REV16};
alignas(64) const signed char z_space[64] = {SPACE_BY_NIBBLE, SPACE_BY_NIBBLE,
                                             SPACE_BY_NIBBLE, SPACE_BY_NIBBLE};

struct z2 {
    __m512i a, b;
};

AVX512 CHECKER_INLINE z2 zero_z2() { return {_mm512_setzero_si512(), _mm512_setzero_si512()}; }

// Carry-save add in two ternary-logic steps: 0x96 is a^b^c, 0xe8 majority.
AVX512 CHECKER_INLINE void csa(z2& h, z2& l, const z2& a, const z2& b, const z2& c) {
    h.a = _mm512_ternarylogic_epi32(a.a, b.a, c.a, 0xe8);
    h.b = _mm512_ternarylogic_epi32(a.b, b.b, c.b, 0xe8);
    l.a = _mm512_ternarylogic_epi32(a.a, b.a, c.a, 0x96);
    l.b = _mm512_ternarylogic_epi32(a.b, b.b, c.b, 0x96);
}

template <class In>
AVX512 CHECKER_INLINE z2 fold16(const In& in, z2 (&s)[4]) {
    z2 twos_a, twos_b, fours_a, fours_b, eights_a, eights_b, sixteens;
    csa(twos_a, s[0], s[0], in(0), in(1));
    csa(twos_b, s[0], s[0], in(2), in(3));
    csa(fours_a, s[1], s[1], twos_a, twos_b);
    csa(twos_a, s[0], s[0], in(4), in(5));
    csa(twos_b, s[0], s[0], in(6), in(7));
    csa(fours_b, s[1], s[1], twos_a, twos_b);
    csa(eights_a, s[2], s[2], fours_a, fours_b);
    csa(twos_a, s[0], s[0], in(8), in(9));
    csa(twos_b, s[0], s[0], in(10), in(11));
    csa(fours_a, s[1], s[1], twos_a, twos_b);
    csa(twos_a, s[0], s[0], in(12), in(13));
    csa(twos_b, s[0], s[0], in(14), in(15));
    csa(fours_b, s[1], s[1], twos_a, twos_b);
    csa(eights_b, s[2], s[2], fours_a, fours_b);
    csa(sixteens, s[3], s[3], eights_a, eights_b);
    return sixteens;
}

AVX512 CHECKER_INLINE void add_bits(z2 v, std::int64_t w, bit_totals& t) {
    for (int bit = 7; bit >= 0; --bit) {
        t[bit] += w * __builtin_popcountll(_mm512_movepi8_mask(v.a));
        t[8 + bit] += w * __builtin_popcountll(_mm512_movepi8_mask(v.b));
        v.a = _mm512_add_epi8(v.a, v.a);
        v.b = _mm512_add_epi8(v.b, v.b);
    }
}

template <int pass>
struct z_onehot {
    const unsigned char* p;
    __m512i first, second;
    __m512i* lo_min;
    __m512i* lo_max;
    AVX512 CHECKER_INLINE z2 operator()(int i) const {
        const __m512i c = _mm512_loadu_si512(p + std::ptrdiff_t{64} * i);
        __m512i x;
        if (pass == 0) {
            x = _mm512_adds_epu8(c, _mm512_set1_epi8(0x0f));
            *lo_min = _mm512_min_epu8(*lo_min, x);
            *lo_max = _mm512_max_epu8(*lo_max, x);
        } else {
            x = _mm512_sub_epi8(c, _mm512_set1_epi8(0x71));
        }
        return {_mm512_shuffle_epi8(first, x), _mm512_shuffle_epi8(second, x)};
    }
};

template <class In>
struct z_padded {
    const In& in;
    int m;
    AVX512 CHECKER_INLINE z2 operator()(int i) const { return i < m ? in(i) : zero_z2(); }
};

AVX512 CHECKER_INLINE void ripple(z2 c, z2 (&s)[4], z2& out) {
    for (z2& level : s) {
        const z2 carry{_mm512_and_si512(level.a, c.a), _mm512_and_si512(level.b, c.b)};
        level.a = _mm512_xor_si512(level.a, c.a);
        level.b = _mm512_xor_si512(level.b, c.b);
        c = carry;
    }
    out.a = _mm512_or_si512(out.a, c.a);
    out.b = _mm512_or_si512(out.b, c.b);
}

// What one pass has folded so far: the two trees and the counted totals.
struct z2_pass {
    z2 s1[4];  // weights 1, 2, 4, 8
    z2 s2[4];  // weights 16, 32, 64, 128
    bit_totals t;
};

// Folds k <= 256 vectors at p into the pass state.
template <int pass>
AVX512 CHECKER_NOINLINE void count_block_avx512(const unsigned char* p, std::size_t k, z2_pass& st,
                          __m512i& lo_min, __m512i& lo_max) {
    const __m512i first = _mm512_load_si512(z_first);
    const __m512i second = _mm512_load_si512(z_second);
    // The running state in locals: stores through st could alias the bytes
    // at p, which would keep it in memory.
    z2 s1[4] = {st.s1[0], st.s1[1], st.s1[2], st.s1[3]};
    z2 s2[4] = {st.s2[0], st.s2[1], st.s2[2], st.s2[3]};
    z2 carries = zero_z2();
    const int full = static_cast<int>(k / 16);
    const int part = static_cast<int>(k % 16);
    int j = 0;
    for (; j < full; ++j) {
        const z_onehot<pass> in{p + std::ptrdiff_t{1024} * j, first, second, &lo_min, &lo_max};
        ripple(fold16(in, s1), s2, carries);
    }
    if (part > 0) {
        const z_onehot<pass> in{p + std::ptrdiff_t{1024} * j, first, second, &lo_min, &lo_max};
        ripple(fold16(z_padded<z_onehot<pass>>{in, part}, s1), s2, carries);
    }
    for (int level = 0; level < 4; ++level) {
        st.s1[level] = s1[level];
        st.s2[level] = s2[level];
    }
    add_bits(carries, 256, st.t);
}

// Counts what is left in the trees and adds the pass's totals to tally.
AVX512 void finish_pass(z2_pass& st, int pass, letter_tally& tally) {
    for (int level = 0; level < 4; ++level) {
        add_bits(st.s1[level], std::int64_t{1} << level, st.t);
        add_bits(st.s2[level], std::int64_t{16} << level, st.t);
    }
    add_totals(st.t, pass, tally);
}

// The two passes' state, over 2 KiB, in static storage like the read
// buffers: a judge may give the checker a stack of 16 KiB.
z2_pass z_passes[2];

AVX512 bool count_letters_avx512(const unsigned char* p, std::size_t n, letter_tally& tally) {
    if (n < 256) return count_short(p, n, tally);
    const std::size_t nv = n / 64;
    __m512i lo_min = _mm512_set1_epi8(-1);
    __m512i lo_max = _mm512_setzero_si512();
    z2_pass& st0 = z_passes[0];
    z2_pass& st1 = z_passes[1];
    std::memset(z_passes, 0, sizeof z_passes);
    // 256 vectors are 16 KiB: the second pass still finds them in L1.
    for (std::size_t v = 0; v < nv; v += 256) {
        const std::size_t k = nv - v < 256 ? nv - v : 256;
        count_block_avx512<0>(p + 64 * v, k, st0, lo_min, lo_max);
        count_block_avx512<1>(p + 64 * v, k, st1, lo_min, lo_max);
    }
    if (_mm512_cmplt_epu8_mask(lo_min, _mm512_set1_epi8(0x70)) != 0 ||
        _mm512_cmpgt_epu8_mask(lo_max, _mm512_set1_epi8(-0x77)) != 0) {
        return false;
    }
    if (!count_short(p + 64 * nv, n % 64, tally)) return false;
    finish_pass(st0, 0, tally);
    finish_pass(st1, 1, tally);
    return true;
}

AVX512 bool mirrored_avx512(const unsigned char* f, const unsigned char* b, std::size_t n) {
    const __m512i rev = _mm512_load_si512(z_rev);
    std::size_t i = 0;
    for (; i + 128 <= n; i += 128) {
        const unsigned char* e = b + n - i;
        const __m512i f0 = _mm512_loadu_si512(f + i);
        const __m512i f1 = _mm512_loadu_si512(f + i + 64);
        __m512i b0 = _mm512_loadu_si512(e - 64);
        __m512i b1 = _mm512_loadu_si512(e - 128);
        b0 = _mm512_shuffle_epi8(b0, rev);
        b1 = _mm512_shuffle_epi8(b1, rev);
        // Lanes in reverse order; the zero-masked form, as the plain one
        // trips the same g++ 12 warning.
        b0 = _mm512_maskz_shuffle_i64x2(0xff, b0, b0, 0x1b);
        b1 = _mm512_maskz_shuffle_i64x2(0xff, b1, b1, 0x1b);
        const __m512i d = _mm512_or_si512(_mm512_xor_si512(f0, b0), _mm512_xor_si512(f1, b1));
        if (_mm512_test_epi64_mask(d, d) != 0) return false;
    }
    return mirrored_plain(f + i, b, n - i);
}

AVX512 std::size_t space_run_avx512(const unsigned char* p, std::size_t n) {
    const __m512i table = _mm512_load_si512(z_space);
    std::size_t i = 0;
    for (; i < n && i < 8; ++i) {
        if (!is_c_space(p[i])) return i;
    }
    for (; i + 64 <= n; i += 64) {
        const __m512i c = _mm512_loadu_si512(p + i);
        const std::uint64_t other = ~_mm512_cmpeq_epi8_mask(c, _mm512_shuffle_epi8(table, c));
        if (other != 0) return i + static_cast<std::size_t>(__builtin_ctzll(other));
    }
    return i + space_run_plain(p + i, n - i);
}

bool avx512_supported() { return read_cpu().avx512bw; }

#undef AVX512
#undef REV16
#undef ONEHOT_FIRST
#undef ONEHOT_SECOND
#undef SPACE_BY_NIBBLE

constexpr kernel_set sets[] = {
    plain_set,
    {"avx2", avx2_supported, count_letters_avx2, mirrored_avx2, space_run_avx2},
    {"avx512bw", avx512_supported, count_letters_avx512, mirrored_avx512, space_run_avx512},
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
    const int widest = f.avx512bw ? 2 : f.avx2 ? 1 : 0;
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

std::size_t space_run(const unsigned char* p, std::size_t n) {
    return n < short_stretch ? space_run_plain(p, n) : best().space_run(p, n);
}

const kernel_set* kernel_sets(std::size_t& n) {
    n = set_count;
    return sets;
}
