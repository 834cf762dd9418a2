#pragma once

#include <array>
#include <cstdint>

#include "input_file.h"

// The test input: how many times each letter must be used, and what follows
// from that for the verdict.
struct letter_counts {
    std::array<std::int32_t, 26> cnt{};  // cnt[0] is 'a', cnt[25] is 'z'
    std::int32_t odd = 0;                // sum of cnt[i] % 2; above 1 means no palindrome exists
    std::int64_t total = 0;              // sum of cnt: how many answer characters are examined
};

// Reads 26 integers from the test input as 26 fscanf("%d") calls would: a
// count that can't be read stays 0, and a character that can't begin an
// integer stops every later read too. Values outside 32 bits are clamped.
// Gives false when reading the file failed (not merely ended).
bool read_counts(input_file& in, letter_counts& c);
