// SPDX-License-Identifier: MIT
#pragma once

// The test input: how many times each letter must be used, and what follows
// from that for the verdict.

#include <array>
#include <cstdint>

#include "input_file.h"

// What is wrong with a test input that a judge should hear about: the
// silent checker judges such a test as it reads, the judge protocols that
// can report a broken test do so instead.
enum class test_fault : std::uint8_t {
    none,
    too_few,    // fewer than 26 integers could be read
    negative,   // a count below 0
    too_large,  // a count, or the sum of all, above 2147483647
};

struct letter_counts {
    std::array<std::int32_t, 26> cnt{};  // cnt[0] is 'a', cnt[25] is 'z'
    std::int32_t odd = 0;                // sum of cnt[i] % 2; above 1 means no palindrome exists
    std::int64_t total = 0;              // sum of cnt: how many answer characters are examined
    int read = 0;                        // how many of the 26 integers were read
    test_fault fault = test_fault::none;
    int fault_letter = 0;                // the letter whose count is at fault, or -1 for the sum
};

// Reads 26 integers from the test input as 26 fscanf("%d") calls would: a
// count that can't be read stays 0, and a character that can't begin an
// integer stops every later read too. Values outside 32 bits are clamped.
// Gives false when reading the file failed (not merely ended).
bool read_counts(input_file& in, letter_counts& c);
