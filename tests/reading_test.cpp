// SPDX-License-Identifier: MIT
// How the test input's counts are read, in-process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letter_counts.h"
#include "test_files.h"

namespace {

using namespace std::string_literals;

// Checks how read_counts turns the text of an input file into 26 per-letter counts, the tally of
// odd ones, their total and a fault. The rows of a table each run as one parameterized test, and
// separate tests cover line layout, a failing read and the faults of broken input. In each of them
// the text goes through a file in a fresh temp_dir, is opened as an input_file and then read into
// a new letter_counts.
struct counts_case {
    // Becomes part of the GoogleTest test name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    std::vector<std::int32_t> first;  // expected leading slots; every later slot must be 0
    // A sum of signed remainders, not a plain tally: "-1 1" gives -1 + 1 = 0.
    std::int32_t odd;
    std::int64_t total;
};

// The trailing space matters: appending "5" makes a twenty-seventh integer instead of turning the
// last 1 into 15. Must stay above counts_cases, which uses it during initialization.
const std::string ones_line = [] {
    std::string s;
    for (int i = 0; i < 26; ++i) s += "1 ";
    return s;
}();

// A sign with no digits after it can still use up a slot: "3 - 5 1 7" gives 3, 0, 5, 1, 7, while
// the letter in "3 -x 5" leaves all later slots at 0. Out-of-range values clamp before they are
// summed, so the four in clamped_to_32_bits total -1 + -1 = -2.
const std::vector<counts_case> counts_cases = {
    {"two_then_zeros", counts({{'a', 2}}), {2}, 0, 2},
    {"two_odd_letters", counts({{'a', 1}, {'b', 1}}), {1, 1}, 2, 2},
    {"three_odd_letters", counts({{'a', 3}, {'b', 1}, {'c', 1}}), {3, 1, 1}, 3, 5},
    {"only_three_integers", "1 2 3", {1, 2, 3}, 2, 6},
    {"letter_stops_every_later_read", "3 x 4 5 6", {3}, 1, 3},
    {"lone_minus_is_consumed", "3 - 5 1 7", {3, 0, 5, 1, 7}, 4, 16},
    {"minus_before_letter_blocks", "3 -x 5", {3}, 1, 3},
    {"plus_then_minus", "+-5 7", {0, -5, 7}, 0, 2},
    {"explicit_plus", "+4 +1", {4, 1}, 1, 5},
    {"negative_odd_lowers_odd", "-1 1", {-1, 1}, 0, 0},
    {"negative_even", "-2 3", {-2, 3}, 1, 1},
    {"digits_end_at_non_digit", "12abc 5", {12}, 0, 12},
    {"every_c_locale_space", "1\t2\n3\v4\f5\r6  7", {1, 2, 3, 4, 5, 6, 7}, 4, 28},
    {"non_c_locale_space_blocks", "1\xa0 2", {1}, 1, 1},
    {"zero_byte_blocks", "1\0 2"s, {1}, 1, 1},
    {"twenty_seventh_integer_unread", ones_line + "5", std::vector<std::int32_t>(26, 1), 26, 26},
    {"empty_file", "", {}, 0, 0},
    {"clamped_to_32_bits", "2147483648 -2147483649 99999999999999999999 -99999999999999999999",
     {2147483647, -2147483648, 2147483647, -2147483648}, 2, -2},
    {"limits_kept_exactly", "2147483647 -2147483648", {2147483647, -2147483648}, 1, -1},
    {"total_in_64_bits", "2147483647 2147483647 2", {2147483647, 2147483647, 2}, 2, 4294967296},
    {"whitespace_past_a_read_block", std::string(70000, ' ') + "4" + std::string(70000, '\n') + "5", {4, 5}, 1, 9},
    {"leading_zeros", "0000000000000000000000000000007", {7}, 1, 7},
};

// Keeps failure output short, as a row's text can exceed 140000 bytes.
void PrintTo(const counts_case& k, std::ostream* os) { *os << k.name; }

class reading : public testing::TestWithParam<counts_case> {};

TEST_P(reading, counts) {
    const counts_case& k = GetParam();
    const temp_dir dir;
    static input_file in;  // its buffers are large for a stack frame
    ASSERT_TRUE(in.open(dir.write("input", k.text).c_str()));
    letter_counts c;
    ASSERT_TRUE(read_counts(in, c));
    std::vector<std::int32_t> want = k.first;
    want.resize(26, 0);
    EXPECT_EQ(std::vector<std::int32_t>(c.cnt.begin(), c.cnt.end()), want);
    EXPECT_EQ(c.odd, k.odd);
    EXPECT_EQ(c.total, k.total);
}

INSTANTIATE_TEST_SUITE_P(test_input, reading, testing::ValuesIn(counts_cases),
                         [](const testing::TestParamInfo<counts_case>& info) { return info.param.name; });

TEST(reading_layout, one_per_line_or_one_line_gives_the_same_counts) {
    const temp_dir dir;
    std::string one_line;
    std::string per_line;
    for (int i = 0; i < 26; ++i) {
        one_line += std::to_string(i * 3) + " ";
        per_line += "\n\n  " + std::to_string(i * 3) + "\r\n";
    }
    static input_file a;
    static input_file b;
    ASSERT_TRUE(a.open(dir.write("a", one_line).c_str()));
    ASSERT_TRUE(b.open(dir.write("b", per_line).c_str()));
    letter_counts ca;
    letter_counts cb;
    ASSERT_TRUE(read_counts(a, ca));
    ASSERT_TRUE(read_counts(b, cb));
    EXPECT_EQ(ca.cnt, cb.cnt);
    // Equal arrays alone would also pass if both reads stopped early; 25 * 3 = 75 shows the last
    // slot was reached.
    EXPECT_EQ(ca.cnt[25], 75);
    EXPECT_EQ(ca.total, cb.total);
}

TEST(reading_layout, a_directory_is_a_read_error_not_an_empty_file) {
    const temp_dir dir;
    static input_file in;
    // Linux lets a directory be opened read-only and fails only the read, so the error has to
    // surface in read_counts.
    ASSERT_TRUE(in.open(dir.path().c_str()));
    letter_counts c;
    EXPECT_FALSE(read_counts(in, c));
}

// What a judge protocol is told about a broken test: the first fault, with
// fewer than 26 integers before any bad value.
TEST(reading_layout, faults_of_a_broken_test) {
    const struct {
        std::string text;
        test_fault fault;
        // Slot index from 0 for 'a', or -1 when no single letter is at fault, as when 2147483647 +
        // 1 makes only the total too large.
        int letter;
    } cases[] = {
        {counts({{'a', 2}, {'z', 1}}), test_fault::none, 0},
        {"1 2 3", test_fault::too_few, 0},
        {"3 - 5" + std::string(24 * 2, ' '), test_fault::too_few, 0},
        {counts({{'c', -5}, {'d', 99}}), test_fault::negative, 2},
        {counts({{'b', 3}}) + "x", test_fault::none, 0},
        {counts({{'d', 2147483647}}), test_fault::none, 0},
        {counts({{'e', 4294967296}}), test_fault::too_large, 4},
        {counts({{'a', 2147483647}, {'b', 1}}), test_fault::too_large, -1},
        {"-3 1 2", test_fault::too_few, 0},
    };
    const temp_dir dir;
    for (const auto& k : cases) {
        static input_file in;
        ASSERT_TRUE(in.open(dir.write("input", k.text).c_str()));
        letter_counts c;
        // Holds for broken input too: the return value reports read errors, and c.fault reports
        // bad contents.
        ASSERT_TRUE(read_counts(in, c));
        EXPECT_EQ(c.fault, k.fault) << k.text;
        // The letter in rows expecting none or too_few is only filler and isn't compared.
        if (k.fault != test_fault::none && k.fault != test_fault::too_few) {
            EXPECT_EQ(c.fault_letter, k.letter) << k.text;
        }
    }
}

}  // namespace
