// SPDX-License-Identifier: MIT
#include "kernels_avx2.h"

#if CHECKER_X86
#include <cstring>

#include "kernels_plain.h"

namespace {

struct y2 {
    __m256i a, b;
};

CHECKER_AVX2 CHECKER_INLINE y2 zero_y2() { return {_mm256_setzero_si256(), _mm256_setzero_si256()}; }

// Carry-save add of three bit-slices: l gets the sum bits, h the carries.
CHECKER_AVX2 CHECKER_INLINE void y_csa(y2& h, y2& l, const y2& a, const y2& b, const y2& c) {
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
CHECKER_AVX2 CHECKER_INLINE y2 y_fold16(const In& in, y2 (&s)[4]) {
    y2 twos_a, twos_b, fours_a, fours_b, eights_a, eights_b, sixteens;
    y_csa(twos_a, s[0], s[0], in(0), in(1));
    y_csa(twos_b, s[0], s[0], in(2), in(3));
    y_csa(fours_a, s[1], s[1], twos_a, twos_b);
    y_csa(twos_a, s[0], s[0], in(4), in(5));
    y_csa(twos_b, s[0], s[0], in(6), in(7));
    y_csa(fours_b, s[1], s[1], twos_a, twos_b);
    y_csa(eights_a, s[2], s[2], fours_a, fours_b);
    y_csa(twos_a, s[0], s[0], in(8), in(9));
    y_csa(twos_b, s[0], s[0], in(10), in(11));
    y_csa(fours_a, s[1], s[1], twos_a, twos_b);
    y_csa(twos_a, s[0], s[0], in(12), in(13));
    y_csa(twos_b, s[0], s[0], in(14), in(15));
    y_csa(fours_b, s[1], s[1], twos_a, twos_b);
    y_csa(eights_b, s[2], s[2], fours_a, fours_b);
    y_csa(sixteens, s[3], s[3], eights_a, eights_b);
    return sixteens;
}

// Adds w times the number of lanes with each bit set to t. Doubling a byte
// moves its next lower bit into the top place, where movemask reads it.
CHECKER_AVX2 CHECKER_INLINE void y_add_bits(y2 v, std::int64_t w, bit_totals& t) {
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
    __m256i& lo_min;  // the caller's locals: see count_block
    __m256i& lo_max;
    CHECKER_AVX2 CHECKER_INLINE y2 operator()(int i) const {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + std::ptrdiff_t{32} * i));
        __m256i x;
        if (pass == 0) {
            x = _mm256_adds_epu8(c, _mm256_set1_epi8(0x0f));
            lo_min = _mm256_min_epu8(lo_min, x);
            lo_max = _mm256_max_epu8(lo_max, x);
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
    CHECKER_AVX2 CHECKER_INLINE y2 operator()(int i) const { return i < m ? in(i) : zero_y2(); }
};

// Adds the one-bit slices c into the four-bit running count s; the carry
// out of its top bit is or-ed into out.
CHECKER_AVX2 CHECKER_INLINE void y_ripple(y2 c, y2 (&s)[4], y2& out) {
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
CHECKER_AVX2 CHECKER_NOINLINE void count_block_avx2(const unsigned char* p, std::size_t k, y2_pass& st,
                          __m256i& lo_min, __m256i& lo_max) {
    const __m256i first = _mm256_setr_epi8(ONEHOT_FIRST, ONEHOT_FIRST);
    const __m256i second = _mm256_setr_epi8(ONEHOT_SECOND, ONEHOT_SECOND);
    // The running state in locals, the bounds too: stores through st or
    // through lo_min and lo_max could alias the bytes at p, which would have
    // the compiler store and reload them around every load.
    __m256i mn = lo_min;
    __m256i mx = lo_max;
    y2 s1[4] = {st.s1[0], st.s1[1], st.s1[2], st.s1[3]};
    y2 s2[4] = {st.s2[0], st.s2[1], st.s2[2], st.s2[3]};
    y2 carries = zero_y2();
    const int full = static_cast<int>(k / 16);
    const int part = static_cast<int>(k % 16);
    int j = 0;
    for (; j < full; ++j) {
        const y_onehot<pass> in{p + std::ptrdiff_t{512} * j, first, second, mn, mx};
        y_ripple(y_fold16(in, s1), s2, carries);
    }
    if (part > 0) {
        const y_onehot<pass> in{p + std::ptrdiff_t{512} * j, first, second, mn, mx};
        y_ripple(y_fold16(y_padded<y_onehot<pass>>{in, part}, s1), s2, carries);
    }
    for (int level = 0; level < 4; ++level) {
        st.s1[level] = s1[level];
        st.s2[level] = s2[level];
    }
    lo_min = mn;
    lo_max = mx;
    y_add_bits(carries, 256, st.t);
}

// Counts what is left in the trees and adds the pass's totals to tally.
CHECKER_AVX2 void y_finish_pass(y2_pass& st, int pass, letter_tally& tally) {
    for (int level = 0; level < 4; ++level) {
        y_add_bits(st.s1[level], std::int64_t{1} << level, st.t);
        y_add_bits(st.s2[level], std::int64_t{16} << level, st.t);
    }
    add_totals(st.t, pass, tally);
}

// The two passes' state, over a KiB, in static storage like the read
// buffers: a judge may give the checker a stack of 16 KiB.
y2_pass y_passes[2];

// One bit for each of the 32 bytes at p that is not a space.
CHECKER_AVX2 CHECKER_INLINE unsigned y_non_spaces(const unsigned char* p, __m256i table) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(c, _mm256_shuffle_epi8(table, c))));
}

// Non-zero in each of the 32 bytes at p that is not a space.
CHECKER_AVX2 CHECKER_INLINE __m256i y_off_spaces(const unsigned char* p, __m256i table) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_xor_si256(c, _mm256_shuffle_epi8(table, c));
}

}  // namespace

CHECKER_AVX2 bool count_letters_avx2(const unsigned char* p, std::size_t n, letter_tally& tally) {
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
    y_finish_pass(st0, 0, tally);
    y_finish_pass(st1, 1, tally);
    return true;
}

// The 32 bytes at e - 32 in reverse order: reversed in each 128-bit lane,
// then the lanes swapped.
CHECKER_AVX2 CHECKER_INLINE __m256i y_reversed(const unsigned char* e, __m256i rev) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e - 32));
    return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, rev), 0x4e);
}

CHECKER_AVX2 CHECKER_INLINE __m256i y_load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

CHECKER_AVX2 bool mirrored_avx2(const unsigned char* f, const unsigned char* b, std::size_t n) {
    const __m256i rev = _mm256_setr_epi8(REV16, REV16);
    std::size_t i = 0;
    // Four vectors a test, the differences or-ed together.
    for (; i + 128 <= n; i += 128) {
        const unsigned char* e = b + n - i;
        const __m256i d0 = _mm256_xor_si256(y_load(f + i), y_reversed(e, rev));
        const __m256i d1 = _mm256_xor_si256(y_load(f + i + 32), y_reversed(e - 32, rev));
        const __m256i d2 = _mm256_xor_si256(y_load(f + i + 64), y_reversed(e - 64, rev));
        const __m256i d3 = _mm256_xor_si256(y_load(f + i + 96), y_reversed(e - 96, rev));
        const __m256i d = _mm256_or_si256(_mm256_or_si256(d0, d1), _mm256_or_si256(d2, d3));
        if (!_mm256_testz_si256(d, d)) return false;
    }
    for (; i + 32 <= n; i += 32) {
        const __m256i d = _mm256_xor_si256(y_load(f + i), y_reversed(b + n - i, rev));
        if (!_mm256_testz_si256(d, d)) return false;
    }
    return mirrored_plain(f + i, b, n - i);
}

// Two scans, one after the other: inside the count's first pass, as the
// AVX-512 versions have it, the mirror check measured no faster here (this
// count keeps every vector unit busy already).
CHECKER_AVX2 bool count_mirrored_avx2(const unsigned char* f, const unsigned char* b, std::size_t n,
                                      letter_tally& tally) {
    return mirrored_avx2(f, b, n) && count_letters_avx2(f, n, tally);
}

CHECKER_AVX2 std::size_t space_run_avx2(const unsigned char* p, std::size_t n) {
    const __m256i table = _mm256_setr_epi8(SPACE_BY_NIBBLE, SPACE_BY_NIBBLE);
    std::size_t i = 0;
    // Most runs are empty or a line break: the first bytes go one by one.
    for (; i < n && i < 8; ++i) {
        if (!is_c_space(p[i])) return i;
    }
    // One vector where the run happens to be, then on from the next 32-byte
    // boundary: a load that crosses a cache line costs two.
    if (i + 32 <= n) {
        const unsigned other = y_non_spaces(p + i, table);
        if (other != 0) return i + static_cast<std::size_t>(__builtin_ctz(other));
        i += 32 - reinterpret_cast<std::uintptr_t>(p + i) % 32;
    }
    // Four vectors a test: one test a vector measured 1.7 times slower in
    // clang's build, which makes each a vptest.
    for (; i + 128 <= n; i += 128) {
        const __m256i off = _mm256_or_si256(_mm256_or_si256(y_off_spaces(p + i, table), y_off_spaces(p + i + 32, table)),
                                            _mm256_or_si256(y_off_spaces(p + i + 64, table), y_off_spaces(p + i + 96, table)));
        if (!_mm256_testz_si256(off, off)) break;  // found in the vectors below
    }
    for (; i + 32 <= n; i += 32) {
        const unsigned other = y_non_spaces(p + i, table);
        if (other != 0) return i + static_cast<std::size_t>(__builtin_ctz(other));
    }
    return i + space_run_plain(p + i, n - i);
}

// Packing 32 letters at a time. The 5-bit codes are put together by
// multiply-adds: byte pairs into 10 bits (x1 * 32 + x0), those pairs into
// 20 bits, and two 20-bit halves of each 64-bit word shifted together; a
// byte shuffle then gathers the five bytes of each word, ten to a 128-bit
// lane, zeros after them.
#define GATHER_FIVES 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, -1, -1, -1, -1, -1, -1

CHECKER_AVX2 void pack_avx2(const unsigned char* p, std::size_t n, unsigned char* out) {
    const __m256i a = _mm256_set1_epi8('a');
    const __m256i pairs = _mm256_set1_epi16(0x2001);      // bytes 1, 32
    const __m256i fours = _mm256_set1_epi32(0x04000001);  // 16-bit words 1, 1024
    const __m256i low = _mm256_set1_epi64x(0x00000000000fffff);
    const __m256i high = _mm256_set1_epi64x(0x000000fffff00000);
    const __m256i gather = _mm256_setr_epi8(GATHER_FIVES, GATHER_FIVES);
    std::size_t i = 0;
    // A round's stores reach 6 bytes past its 20; with 48 letters left
    // they stay inside out's n / 8 * 5, and what follows overwrites them.
    for (; i + 48 <= n; i += 32) {
        __m256i x = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), a);
        x = _mm256_madd_epi16(_mm256_maddubs_epi16(x, pairs), fours);
        x = _mm256_or_si256(_mm256_and_si256(x, low), _mm256_and_si256(_mm256_srli_epi64(x, 12), high));
        x = _mm256_shuffle_epi8(x, gather);
        unsigned char* o = out + i / 8 * 5;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 10), _mm256_extracti128_si256(x, 1));
    }
    pack_plain(p + i, n - i, out + i / 8 * 5);
}

// Unpacking 32 letters from the 20 bytes of two 128-bit lanes. For each
// letter the shuffle fetches the two bytes that hold its code into a 16-bit
// word, the even letters into one vector and the odd into another; a
// multiply shifts each code to the top of its word (by 11 less its bit
// offset), and one shift for all brings it down to its byte.
#define EVEN_WORDS 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 6, 7, 7, 8, 8, 9
#define ODD_WORDS 0, 1, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9, 9, 10
#define EVEN_SHIFTS 2048, 512, 128, 32, 2048, 512, 128, 32  // bit offsets 0, 2, 4, 6
#define ODD_SHIFTS 64, 16, 1024, 256, 64, 16, 1024, 256     // bit offsets 5, 7, 1, 3

CHECKER_AVX2 void unpack_avx2(const unsigned char* in, std::size_t n, unsigned char* out) {
    const __m256i a = _mm256_set1_epi8('a');
    const __m256i even_words = _mm256_setr_epi8(EVEN_WORDS, EVEN_WORDS);
    const __m256i odd_words = _mm256_setr_epi8(ODD_WORDS, ODD_WORDS);
    const __m256i even_shifts = _mm256_setr_epi16(EVEN_SHIFTS, EVEN_SHIFTS);
    const __m256i odd_shifts = _mm256_setr_epi16(ODD_SHIFTS, ODD_SHIFTS);
    const __m256i odd_code = _mm256_set1_epi16(0x1f00);
    std::size_t i = 0;
    // A round reads 6 bytes past its 20: with 48 letters left they are in.
    for (; i + 48 <= n; i += 32) {
        const unsigned char* s = in + i / 8 * 5;
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 10));
        const __m256i x = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
        const __m256i even = _mm256_mullo_epi16(_mm256_shuffle_epi8(x, even_words), even_shifts);
        const __m256i odd = _mm256_mullo_epi16(_mm256_shuffle_epi8(x, odd_words), odd_shifts);
        const __m256i codes = _mm256_or_si256(_mm256_srli_epi16(even, 11),
                                              _mm256_and_si256(_mm256_srli_epi16(odd, 3), odd_code));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_add_epi8(codes, a));
    }
    unpack_plain(in + i / 8 * 5, n - i, out + i);
}

#undef GATHER_FIVES
#undef EVEN_WORDS
#undef ODD_WORDS
#undef EVEN_SHIFTS
#undef ODD_SHIFTS
#endif
