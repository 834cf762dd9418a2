// SPDX-License-Identifier: MIT
#include "kernels_avx512vbmi.h"

#if CHECKER_X86 && defined(__clang__) && !defined(__OPTIMIZE__)
// clang at -O0 gives every intrinsic's temporaries a stack slot of their
// own (over 12 KiB for the loop below), and a judge may give the checker
// 16 KiB: that build counts with AVX-512BW.
CHECKER_AVX512VBMI bool count_letters_vbmi(const unsigned char* p, std::size_t n, letter_tally& tally) {
    return count_letters_avx512(p, n, tally);
}

CHECKER_AVX512VBMI bool count_mirrored_vbmi(const unsigned char* f, const unsigned char* b, std::size_t n,
                                            letter_tally& tally) {
    return count_mirrored_avx512(f, b, n, tally);
}
#elif CHECKER_X86
#include <cstdint>

// Letter counting with vpermb, which looks each byte's low 6 bits up in a
// 64-byte table: 'a'..'z' (0x61..0x7a) have distinct low 6 bits
// (0x21..0x3a), so one lookup gives a letter its one-hot bit straight from
// the raw byte. Three tables hold a-h, i-p and q-x, a bit a letter; a
// fourth y and z, in bits 2k and 2k + 1 for the k-th of four vectors, so
// that four vectors' y and z or together into one: 3.25 one-hot vectors for
// 64 bytes, not 4.
//
// A byte that is not a letter is caught without compares. When its low 6
// bits are no letter's, every table gives it 0 and the letters counted fall
// short of the bytes; when they are, its top two bits are not 01, which
// shows in an or of c ^ 0x40 over all the bytes.
//
// Each group's one-hot vectors go through the carry-save tree of the
// AVX-512BW count (16 vectors a fold, four running levels), all in
// registers: a-h and i-p side by side, so that one load feeds both, then
// q-x, whose loads give the y-z vectors, which take a tree of their own four
// at a time. A fold's sixteens are counted at once: a GFNI affine step with
// the vector as its matrix transposes each 8x8 block of bits, so that byte i
// of a qword holds bit i of its eight bytes, and vpopcntb counts them. Those
// counts add up in bytes over 16 KiB (at most 16 folds of 8 each), then
// vpermb gathers each bit's eight bytes into one qword and vpsadbw sums
// them into 64-bit totals.

namespace {

using zv = __m512i;

// 16 vectors a step: a fold for a-h with i-p, one for q-x, and the four
// packed y-z vectors into their tree.
constexpr std::size_t step = 1024;

// The byte counts of a block of 16 steps: each at most 16 * 8 = 128.
constexpr std::size_t block_steps = 16;

// Qword i gathers byte i of each qword, for vpsadbw.
alignas(64) const signed char bit_gather[64] = {
    0, 8, 16, 24, 32, 40, 48, 56,
    1, 9, 17, 25, 33, 41, 49, 57,
    2, 10, 18, 26, 34, 42, 50, 58,
    3, 11, 19, 27, 35, 43, 51, 59,
    4, 12, 20, 28, 36, 44, 52, 60,
    5, 13, 21, 29, 37, 45, 53, 61,
    6, 14, 22, 30, 38, 46, 54, 62,
    7, 15, 23, 31, 39, 47, 55, 63};

// Byte i is 63 - i: vpermb with it reverses a vector.
alignas(64) const signed char reverse_order[64] = {
    63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48,
    47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32,
    31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
    15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

// vpermb: byte i of the result is the byte of table that the low 6 bits of
// byte i of idx point at. The zero-masked form with every byte kept: the
// plain one trips g++ 12's warning about its unset source operand.
CHECKER_AVX512VBMI CHECKER_INLINE zv permb(zv idx, zv table) {
    return _mm512_maskz_permutexvar_epi8(~std::uint64_t{0}, idx, table);
}

// Table g (0: a-h, 1: i-p, 2: q-x): slot 0x21 + 8g + j holds 1 << j, every
// other slot 0.
CHECKER_AVX512VBMI CHECKER_INLINE zv letter_table(int g) {
    const zv bits = _mm512_set1_epi64(0x4020100804020180);  // slot s: 1 << ((s + 7) % 8)
    return _mm512_maskz_mov_epi8(std::uint64_t{0xff} << (0x21 + 8 * g), bits);
}

// The y-z table of the k-th vector of four: y (slot 0x39) bit 2k, z
// (slot 0x3a) bit 2k + 1.
CHECKER_AVX512VBMI CHECKER_INLINE zv yz_table(int k) {
    const zv y = _mm512_maskz_set1_epi8(std::uint64_t{1} << 0x39, static_cast<char>(1 << (2 * k)));
    return _mm512_mask_set1_epi8(y, std::uint64_t{1} << 0x3a, static_cast<char>(2 << (2 * k)));
}

// Carry-save add: 0xe8 is the majority of a, b, c; 0x96 their xor.
CHECKER_AVX512VBMI CHECKER_INLINE void csa(zv& h, zv& l, zv a, zv b, zv c) {
    h = _mm512_ternarylogic_epi32(a, b, c, 0xe8);
    l = _mm512_ternarylogic_epi32(a, b, c, 0x96);
}

// Two groups side by side, so that one load feeds both.
struct zv2 {
    zv a, b;
};

CHECKER_AVX512VBMI CHECKER_INLINE void csa(zv2& h, zv2& l, zv2 a, zv2 b, zv2 c) {
    csa(h.a, l.a, a.a, b.a, c.a);
    csa(h.b, l.b, a.b, b.b, c.b);
}

// Folds in(0)..in(15) into s (ones, twos, fours, eights); gives the sixteens.
template <class V, class In>
CHECKER_AVX512VBMI CHECKER_INLINE V fold16(const In& in, V (&s)[4]) {
    V twos_a, twos_b, fours_a, fours_b, eights_a, eights_b, sixteens;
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

// Folds four vectors into s: a tree up to the fours, then a two-bit count
// of those (weights 4 and 8) whose carry is the sixteens. 0x80 is a & b & c,
// 0x78 a ^ (b & c).
CHECKER_AVX512VBMI CHECKER_INLINE zv fold4(const zv (&in)[4], zv (&s)[4]) {
    zv twos_a, twos_b, fours;
    csa(twos_a, s[0], s[0], in[0], in[1]);
    csa(twos_b, s[0], s[0], in[2], in[3]);
    csa(fours, s[1], s[1], twos_a, twos_b);
    const zv sixteens = _mm512_ternarylogic_epi32(s[3], s[2], fours, 0x80);
    s[3] = _mm512_ternarylogic_epi32(s[3], s[2], fours, 0x78);
    s[2] = _mm512_xor_si512(s[2], fours);
    return sixteens;
}

// Byte i of each qword: how many of the qword's eight bytes of v have bit i
// set. The affine step's result bit j of byte i is the parity of byte 7 - j
// of v's qword and byte i of basis, 1 << i: bit i of that byte of v.
CHECKER_AVX512VBMI CHECKER_INLINE zv bit_counts(zv v) {
    const zv basis = _mm512_set1_epi64(static_cast<long long>(0x8040201008040201u));
    return _mm512_popcnt_epi8(_mm512_gf2p8affine_epi64_epi8(basis, v, 0));
}

// Qword i: the sum of byte i of every qword of the byte counts c.
CHECKER_AVX512VBMI CHECKER_INLINE zv sum_by_bit(zv c, zv gather) {
    return _mm512_sad_epu8(permb(gather, c), _mm512_setzero_si512());
}

// The 64 bytes before e in reverse order.
CHECKER_AVX512VBMI CHECKER_INLINE zv reversed(const unsigned char* e, zv rev) {
    return permb(rev, _mm512_loadu_si512(e - 64));
}

// a-h and i-p from the 16 vectors at p, each byte's c ^ 0x40 or-ed into
// off (0xf6: a | (b ^ c)). With mirror, each vector is also compared with
// the 64 bytes before e - 64 * i, reversed: what differs is or-ed into diff.
template <bool mirror>
struct front_in {
    const unsigned char* p;
    zv first, second;
    zv& off;  // a local of the caller's, kept in a register
    const unsigned char* e;
    zv rev;
    zv& diff;  // as off
    CHECKER_AVX512VBMI CHECKER_INLINE zv2 operator()(int i) const {
        const zv c = _mm512_loadu_si512(p + std::ptrdiff_t{64} * i);
        off = _mm512_ternarylogic_epi32(off, c, _mm512_set1_epi8(0x40), 0xf6);
        if (mirror) diff = _mm512_ternarylogic_epi32(diff, c, reversed(e - std::ptrdiff_t{64} * i, rev), 0xf6);
        return {permb(c, first), permb(c, second)};
    }
};

// q-x from the 16 vectors at p; y-z or-ed into packed[i / 4] by the
// table of i % 4.
struct back_in {
    const unsigned char* p;
    zv third;
    const zv (&yz)[4];
    zv (&packed)[4];  // the caller's locals, zero to start
    CHECKER_AVX512VBMI CHECKER_INLINE zv operator()(int i) const {
        const zv c = _mm512_loadu_si512(p + std::ptrdiff_t{64} * i);
        const zv y = permb(c, yz[i % 4]);
        packed[i / 4] = _mm512_or_si512(packed[i / 4], y);  // whichever of the four comes first
        return permb(c, third);
    }
};

// The 64-bit totals by bit: those of the sixteens (t) times 16 and what is
// left in a tree (ones, twos, fours, eights) at its weights. Zero-masked
// shifts, for the warning as in permb.
CHECKER_AVX512VBMI CHECKER_INLINE zv tree_totals(zv t, zv ones, zv twos, zv fours, zv eights, zv gather) {
    const zv s[4] = {ones, twos, fours, eights};
    t = _mm512_maskz_slli_epi64(0xff, t, 4);
    for (unsigned level = 0; level < 4; ++level) {
        t = _mm512_add_epi64(t, _mm512_maskz_slli_epi64(0xff, sum_by_bit(bit_counts(s[level]), gather), level));
    }
    return t;
}

// The count of the n bytes at p; with mirror, also whether they are the n
// bytes at b in reverse order.
template <bool mirror>
CHECKER_AVX512VBMI CHECKER_INLINE bool count(const unsigned char* p, const unsigned char* b, std::size_t n,
                                             letter_tally& tally) {
    if (n < step) return mirror ? count_mirrored_avx512(p, b, n, tally) : count_letters_avx512(p, n, tally);
    const zv zero = _mm512_setzero_si512();
    const zv t0 = letter_table(0);
    const zv t1 = letter_table(1);
    const zv t2 = letter_table(2);
    const zv yz[4] = {yz_table(0), yz_table(1), yz_table(2), yz_table(3)};
    const zv gather = _mm512_load_si512(bit_gather);
    // All the running state in locals, whose address nothing outside sees:
    // the compiler keeps them in registers.
    zv2 front[4] = {{zero, zero}, {zero, zero}, {zero, zero}, {zero, zero}};  // a-h, i-p
    zv back[4] = {zero, zero, zero, zero};                                   // q-x
    zv last[4] = {zero, zero, zero, zero};                                   // y-z
    zv tot0 = zero;  // the sixteens counted, by bit
    zv tot1 = zero;
    zv tot2 = zero;
    zv tot3 = zero;
    zv off = zero;
    zv diff = zero;
    const zv rev = _mm512_load_si512(reverse_order);
    const std::size_t steps = n / step;
    for (std::size_t k = 0; k < steps; k += block_steps) {
        zv b0 = zero;
        zv b1 = zero;
        zv b2 = zero;
        zv b3 = zero;
        const std::size_t end = steps - k < block_steps ? steps : k + block_steps;
        for (std::size_t j = k; j < end; ++j) {
            const unsigned char* q = p + step * j;
            const unsigned char* e = mirror ? b + n - step * j : nullptr;  // the end of what q pairs with
            const zv2 ab = fold16(front_in<mirror>{q, t0, t1, off, e, rev, diff}, front);
            zv packed[4] = {zero, zero, zero, zero};
            const zv c = fold16(back_in{q, t2, yz, packed}, back);
            b0 = _mm512_add_epi8(b0, bit_counts(ab.a));
            b1 = _mm512_add_epi8(b1, bit_counts(ab.b));
            b2 = _mm512_add_epi8(b2, bit_counts(c));
            b3 = _mm512_add_epi8(b3, bit_counts(fold4(packed, last)));
        }
        tot0 = _mm512_add_epi64(tot0, sum_by_bit(b0, gather));
        tot1 = _mm512_add_epi64(tot1, sum_by_bit(b1, gather));
        tot2 = _mm512_add_epi64(tot2, sum_by_bit(b2, gather));
        tot3 = _mm512_add_epi64(tot3, sum_by_bit(b3, gather));
    }
    if (_mm512_test_epi8_mask(off, _mm512_set1_epi8(-0x40)) != 0) return false;  // top bits not 01
    if (mirror && _mm512_test_epi64_mask(diff, diff) != 0) return false;
    // The totals by letter, out of the vectors: in static storage, since the
    // loop's spills already take 2 KiB of the stack a judge may cap at 16 KiB.
    alignas(64) static std::int64_t t[4][8];
    _mm512_store_si512(t[0], tree_totals(tot0, front[0].a, front[1].a, front[2].a, front[3].a, gather));
    _mm512_store_si512(t[1], tree_totals(tot1, front[0].b, front[1].b, front[2].b, front[3].b, gather));
    _mm512_store_si512(t[2], tree_totals(tot2, back[0], back[1], back[2], back[3], gather));
    _mm512_store_si512(t[3], tree_totals(tot3, last[0], last[1], last[2], last[3], gather));
    std::int64_t letters = 0;
    for (const auto& group : t) {
        for (const std::int64_t bit : group) letters += bit;
    }
    // A byte whose low 6 bits are no letter's added no bit.
    if (letters != static_cast<std::int64_t>(steps * step)) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        tally[i] += t[0][i];
        tally[8 + i] += t[1][i];
        tally[16 + i] += t[2][i];
        tally[24 + i % 2] += t[3][i];  // y in the even bits, z in the odd
    }
    const std::size_t done = steps * step;
    return mirror ? count_mirrored_avx512(p + done, b, n - done, tally)
                  : count_letters_avx512(p + done, n - done, tally);
}

}  // namespace

CHECKER_AVX512VBMI bool count_letters_vbmi(const unsigned char* p, std::size_t n, letter_tally& tally) {
    return count<false>(p, nullptr, n, tally);
}

CHECKER_AVX512VBMI bool count_mirrored_vbmi(const unsigned char* f, const unsigned char* b, std::size_t n,
                                            letter_tally& tally) {
    return count<true>(f, b, n, tally);
}

#endif
