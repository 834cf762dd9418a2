#pragma once

// The byte loops of the answer scan. Each has a plain version that runs on
// any CPU; on x86-64 wider versions are picked once, at run time, by what
// the CPU supports. Every version gives exactly the plain version's result.

#include <array>
#include <cstddef>
#include <cstdint>

using letter_tally = std::array<std::int64_t, 26>;  // slot 0 is 'a', slot 25 is 'z'

// Adds to tally how often each letter a..z occurs among the n bytes at p.
// Gives false when one of the bytes is not a letter; tally is then
// unspecified.
bool count_letters(const unsigned char* p, std::size_t n, letter_tally& tally);

// True when the n bytes at f are the n bytes at b in reverse order.
bool mirrored(const unsigned char* f, const unsigned char* b, std::size_t n);

// How many of the n bytes at p, from the first, are whitespace as isspace()
// means it in the "C" locale: space, \t, \n, \v, \f, \r.
std::size_t space_run(const unsigned char* p, std::size_t n);

// One set of the loops above, for tests and benchmarks that hold every
// version against the plain one.
struct kernel_set {
    const char* name;
    bool (*supported)();  // whether this CPU can run it
    bool (*count_letters)(const unsigned char* p, std::size_t n, letter_tally& tally);
    bool (*mirrored)(const unsigned char* f, const unsigned char* b, std::size_t n);
    std::size_t (*space_run)(const unsigned char* p, std::size_t n);
};

// Every version built into this program, the plain one first; n is set to
// how many there are.
const kernel_set* kernel_sets(std::size_t& n);
