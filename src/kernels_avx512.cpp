// SPDX-License-Identifier: MIT
#include "kernels_avx512.h"

#if CHECKER_X86
#include <cstring>

#include "kernels_plain.h"

// The same scheme as the AVX2 versions (see kernels_avx2.h), 64 bytes a
// vector, with ternary logic for the carry-save adds and mask registers for
// the tests.

namespace {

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

CHECKER_AVX512 CHECKER_INLINE z2 zero_z2() { return {_mm512_setzero_si512(), _mm512_setzero_si512()}; }

// Carry-save add in two ternary-logic steps: 0x96 is a^b^c, 0xe8 majority.
CHECKER_AVX512 CHECKER_INLINE void z_csa(z2& h, z2& l, const z2& a, const z2& b, const z2& c) {
    h.a = _mm512_ternarylogic_epi32(a.a, b.a, c.a, 0xe8);
    h.b = _mm512_ternarylogic_epi32(a.b, b.b, c.b, 0xe8);
    l.a = _mm512_ternarylogic_epi32(a.a, b.a, c.a, 0x96);
    l.b = _mm512_ternarylogic_epi32(a.b, b.b, c.b, 0x96);
}

template <class In>
CHECKER_AVX512 CHECKER_INLINE z2 z_fold16(const In& in, z2 (&s)[4]) {
    z2 twos_a, twos_b, fours_a, fours_b, eights_a, eights_b, sixteens;
    z_csa(twos_a, s[0], s[0], in(0), in(1));
    z_csa(twos_b, s[0], s[0], in(2), in(3));
    z_csa(fours_a, s[1], s[1], twos_a, twos_b);
    z_csa(twos_a, s[0], s[0], in(4), in(5));
    z_csa(twos_b, s[0], s[0], in(6), in(7));
    z_csa(fours_b, s[1], s[1], twos_a, twos_b);
    z_csa(eights_a, s[2], s[2], fours_a, fours_b);
    z_csa(twos_a, s[0], s[0], in(8), in(9));
    z_csa(twos_b, s[0], s[0], in(10), in(11));
    z_csa(fours_a, s[1], s[1], twos_a, twos_b);
    z_csa(twos_a, s[0], s[0], in(12), in(13));
    z_csa(twos_b, s[0], s[0], in(14), in(15));
    z_csa(fours_b, s[1], s[1], twos_a, twos_b);
    z_csa(eights_b, s[2], s[2], fours_a, fours_b);
    z_csa(sixteens, s[3], s[3], eights_a, eights_b);
    return sixteens;
}

CHECKER_AVX512 CHECKER_INLINE void z_add_bits(z2 v, std::int64_t w, bit_totals& t) {
    for (int bit = 7; bit >= 0; --bit) {
        t[bit] += w * __builtin_popcountll(_mm512_movepi8_mask(v.a));
        t[8 + bit] += w * __builtin_popcountll(_mm512_movepi8_mask(v.b));
        v.a = _mm512_add_epi8(v.a, v.a);
        v.b = _mm512_add_epi8(v.b, v.b);
    }
}

// The 64 bytes at e - 64 in reverse order: reversed in each 128-bit lane,
// then the lanes in reverse order (the zero-masked form, as the plain one
// trips the same g++ 12 warning).
CHECKER_AVX512 CHECKER_INLINE __m512i z_reversed(const unsigned char* e, __m512i rev) {
    const __m512i v = _mm512_shuffle_epi8(_mm512_loadu_si512(e - 64), rev);
    return _mm512_maskz_shuffle_i64x2(0xff, v, v, 0x1b);
}

// With mirror (pass 0 only), each vector is also compared with the 64
// bytes before e - 64 * i, reversed: what differs is or-ed into diff.
template <int pass, bool mirror>
struct z_onehot {
    const unsigned char* p;
    __m512i first, second;
    __m512i& lo_min;  // the caller's locals: see count_block
    __m512i& lo_max;
    const unsigned char* e;
    __m512i rev;
    __m512i& diff;  // as lo_min
    CHECKER_AVX512 CHECKER_INLINE z2 operator()(int i) const {
        const __m512i c = _mm512_loadu_si512(p + std::ptrdiff_t{64} * i);
        if (mirror) diff = _mm512_ternarylogic_epi64(diff, c, z_reversed(e - std::ptrdiff_t{64} * i, rev), 0xf6);
        __m512i x;
        if (pass == 0) {
            x = _mm512_adds_epu8(c, _mm512_set1_epi8(0x0f));
            lo_min = _mm512_min_epu8(lo_min, x);
            lo_max = _mm512_max_epu8(lo_max, x);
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
    CHECKER_AVX512 CHECKER_INLINE z2 operator()(int i) const { return i < m ? in(i) : zero_z2(); }
};

CHECKER_AVX512 CHECKER_INLINE void z_ripple(z2 c, z2 (&s)[4], z2& out) {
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

// Folds k <= 256 vectors at p into the pass state; with mirror, also
// compares them with the bytes before e, reversed, into diff.
template <int pass, bool mirror>
CHECKER_AVX512 CHECKER_NOINLINE void count_block_avx512(const unsigned char* p, std::size_t k, z2_pass& st,
                                                        __m512i& lo_min, __m512i& lo_max, const unsigned char* e,
                                                        __m512i& diff) {
    const __m512i first = _mm512_load_si512(z_first);
    const __m512i second = _mm512_load_si512(z_second);
    const __m512i rev = _mm512_load_si512(z_rev);
    // The running state in locals, the bounds too: stores through st or
    // through lo_min and lo_max could alias the bytes at p, which would have
    // the compiler store and reload them around every load.
    __m512i mn = lo_min;
    __m512i mx = lo_max;
    __m512i d = diff;
    z2 s1[4] = {st.s1[0], st.s1[1], st.s1[2], st.s1[3]};
    z2 s2[4] = {st.s2[0], st.s2[1], st.s2[2], st.s2[3]};
    z2 carries = zero_z2();
    const int full = static_cast<int>(k / 16);
    const int part = static_cast<int>(k % 16);
    int j = 0;
    const auto at = [&](int j) -> const unsigned char* { return mirror ? e - std::ptrdiff_t{1024} * j : nullptr; };
    for (; j < full; ++j) {
        const z_onehot<pass, mirror> in{p + std::ptrdiff_t{1024} * j, first, second, mn, mx, at(j), rev, d};
        z_ripple(z_fold16(in, s1), s2, carries);
    }
    if (part > 0) {
        const z_onehot<pass, mirror> in{p + std::ptrdiff_t{1024} * j, first, second, mn, mx, at(j), rev, d};
        z_ripple(z_fold16(z_padded<z_onehot<pass, mirror>>{in, part}, s1), s2, carries);
    }
    for (int level = 0; level < 4; ++level) {
        st.s1[level] = s1[level];
        st.s2[level] = s2[level];
    }
    lo_min = mn;
    lo_max = mx;
    diff = d;
    z_add_bits(carries, 256, st.t);
}

// Counts what is left in the trees and adds the pass's totals to tally.
CHECKER_AVX512 void z_finish_pass(z2_pass& st, int pass, letter_tally& tally) {
    for (int level = 0; level < 4; ++level) {
        z_add_bits(st.s1[level], std::int64_t{1} << level, st.t);
        z_add_bits(st.s2[level], std::int64_t{16} << level, st.t);
    }
    add_totals(st.t, pass, tally);
}

// The two passes' state, over 2 KiB, in static storage like the read
// buffers: a judge may give the checker a stack of 16 KiB.
z2_pass z_passes[2];

// One bit for each of the 64 bytes at p that is not a space.
CHECKER_AVX512 CHECKER_INLINE std::uint64_t z_non_spaces(const unsigned char* p, __m512i table) {
    const __m512i c = _mm512_loadu_si512(p);
    return ~_mm512_cmpeq_epi8_mask(c, _mm512_shuffle_epi8(table, c));
}

// The count of the n bytes at p; with mirror, also whether they are the n
// bytes at b in reverse order, compared as the first pass reads them.
template <bool mirror>
CHECKER_AVX512 CHECKER_INLINE bool count_avx512(const unsigned char* p, const unsigned char* b, std::size_t n,
                                                letter_tally& tally) {
    if (n < 256) return (!mirror || mirrored_plain(p, b, n)) && count_short(p, n, tally);
    const std::size_t nv = n / 64;
    __m512i lo_min = _mm512_set1_epi8(-1);
    __m512i lo_max = _mm512_setzero_si512();
    __m512i diff = _mm512_setzero_si512();
    z2_pass& st0 = z_passes[0];
    z2_pass& st1 = z_passes[1];
    std::memset(z_passes, 0, sizeof z_passes);
    // 256 vectors are 16 KiB: the second pass still finds them in L1.
    for (std::size_t v = 0; v < nv; v += 256) {
        const std::size_t k = nv - v < 256 ? nv - v : 256;
        const unsigned char* e = mirror ? b + n - 64 * v : nullptr;
        count_block_avx512<0, mirror>(p + 64 * v, k, st0, lo_min, lo_max, e, diff);
        count_block_avx512<1, false>(p + 64 * v, k, st1, lo_min, lo_max, nullptr, diff);
    }
    if (_mm512_cmplt_epu8_mask(lo_min, _mm512_set1_epi8(0x70)) != 0 ||
        _mm512_cmpgt_epu8_mask(lo_max, _mm512_set1_epi8(-0x77)) != 0) {
        return false;
    }
    if (mirror && (_mm512_test_epi64_mask(diff, diff) != 0 || !mirrored_plain(p + 64 * nv, b, n % 64))) return false;
    if (!count_short(p + 64 * nv, n % 64, tally)) return false;
    z_finish_pass(st0, 0, tally);
    z_finish_pass(st1, 1, tally);
    return true;
}

}  // namespace

CHECKER_AVX512 bool count_letters_avx512(const unsigned char* p, std::size_t n, letter_tally& tally) {
    return count_avx512<false>(p, nullptr, n, tally);
}

CHECKER_AVX512 bool mirrored_avx512(const unsigned char* f, const unsigned char* b, std::size_t n) {
    const __m512i rev = _mm512_load_si512(z_rev);
    std::size_t i = 0;
    // Four vectors a test; each compare folds into d by ternary logic
    // (0xf6: d | (f ^ b)).
    for (; i + 256 <= n; i += 256) {
        const unsigned char* e = b + n - i;
        __m512i d = _mm512_xor_si512(_mm512_loadu_si512(f + i), z_reversed(e, rev));
        for (int j = 1; j < 4; ++j) {
            const std::ptrdiff_t at = std::ptrdiff_t{64} * j;
            d = _mm512_ternarylogic_epi64(d, _mm512_loadu_si512(f + i + at), z_reversed(e - at, rev), 0xf6);
        }
        if (_mm512_test_epi64_mask(d, d) != 0) return false;
    }
    for (; i + 64 <= n; i += 64) {
        const __m512i d = _mm512_xor_si512(_mm512_loadu_si512(f + i), z_reversed(b + n - i, rev));
        if (_mm512_test_epi64_mask(d, d) != 0) return false;
    }
    return mirrored_plain(f + i, b, n - i);
}

CHECKER_AVX512 bool count_mirrored_avx512(const unsigned char* f, const unsigned char* b, std::size_t n,
                                          letter_tally& tally) {
    return count_avx512<true>(f, b, n, tally);
}

CHECKER_AVX512 std::size_t space_run_avx512(const unsigned char* p, std::size_t n) {
    const __m512i table = _mm512_load_si512(z_space);
    std::size_t i = 0;
    for (; i < n && i < 8; ++i) {
        if (!is_c_space(p[i])) return i;
    }
    // As in the AVX2 version: one vector, then on from 64-byte boundaries.
    if (i + 64 <= n) {
        const std::uint64_t other = z_non_spaces(p + i, table);
        if (other != 0) return i + static_cast<std::size_t>(__builtin_ctzll(other));
        i += 64 - reinterpret_cast<std::uintptr_t>(p + i) % 64;
    }
    for (; i + 64 <= n; i += 64) {
        const std::uint64_t other = z_non_spaces(p + i, table);
        if (other != 0) return i + static_cast<std::size_t>(__builtin_ctzll(other));
    }
    return i + space_run_plain(p + i, n - i);
}
#endif
