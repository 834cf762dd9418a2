#pragma once

// The byte loops of the answer scan. Each has a plain version that runs on
// any CPU (kernels_plain.cpp); on x86-64 wider versions (kernels_avx2.cpp,
// kernels_avx512.cpp) are picked at run time, in kernels.cpp, by what the
// CPU supports. Every version gives exactly the plain version's result.

#include <array>
#include <cstddef>
#include <cstdint>

using letter_tally = std::array<std::int64_t, 26>;  // slot 0 is 'a', slot 25 is 'z'

// The helpers inside the byte loops (in each version and in packed_letters)
// are inlined however the judge builds: a call per vector would cost more
// than the work. Under g++ -O0 the loops are also optimised, or every
// intrinsic's operands would go through the stack (tens of KiB of it once
// inlined). clang has no such attribute, and at -O0 it inlines nothing,
// keeping the frames small.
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
// A block's fold is kept out of its caller: inlined twice, once a pass, its
// spills would not share stack, and a judge may give the checker 16 KiB.
#if defined(__GNUC__)
#define CHECKER_NOINLINE __attribute__((noinline))
#else
#define CHECKER_NOINLINE
#endif

// Adds to tally how often each letter a..z occurs among the n bytes at p.
// Gives false when one of the bytes is not a letter; tally is then
// unspecified.
bool count_letters(const unsigned char* p, std::size_t n, letter_tally& tally);

// True when the n bytes at f are the n bytes at b in reverse order.
bool mirrored(const unsigned char* f, const unsigned char* b, std::size_t n);

// How many of the n bytes at p, from the first, are whitespace as isspace()
// means it in the "C" locale: space, \t, \n, \v, \f, \r.
std::size_t space_run(const unsigned char* p, std::size_t n);

// Letters held five bits each, eight in five bytes: letter i of a run takes
// bits 5i to 5i+4 of the bytes read as one little-endian number. n is a
// multiple of 8. pack_letters writes the n / 8 * 5 bytes for the n letters
// at p (each 'a'..'z') to out; unpack_letters reads them at in and writes
// the n letters to out.
void pack_letters(const unsigned char* p, std::size_t n, unsigned char* out);
void unpack_letters(const unsigned char* in, std::size_t n, unsigned char* out);

// One set of the loops above, for tests and benchmarks that hold every
// version against the plain one.
struct kernel_set {
    const char* name;
    bool (*supported)();  // whether this CPU can run it
    bool (*count_letters)(const unsigned char* p, std::size_t n, letter_tally& tally);
    bool (*mirrored)(const unsigned char* f, const unsigned char* b, std::size_t n);
    std::size_t (*space_run)(const unsigned char* p, std::size_t n);
    void (*pack_letters)(const unsigned char* p, std::size_t n, unsigned char* out);
    void (*unpack_letters)(const unsigned char* in, std::size_t n, unsigned char* out);
};

// Every version built into this program, the plain one first; n is set to
// how many there are.
const kernel_set* kernel_sets(std::size_t& n);
