// Verdicts of the real executable: files in a temp dir, exit status checked,
// and nothing may be printed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_files.h"

namespace {

using namespace std::string_literals;

const std::string ab_2_1 = counts({{'a', 2}, {'b', 1}});
const std::string ab_1_1 = counts({{'a', 1}, {'b', 1}});
const std::string all_zero = counts({});

struct verdict_case {
    const char* name;
    std::string input;
    std::string answer;
    int status;
};

std::string palindrome_of(std::size_t n) {
    std::string s(n, 'a');
    for (std::size_t i = 0; i < n / 2; ++i) s[i] = s[n - 1 - i] = static_cast<char>('a' + (i * 7 + i / 3) % 26);
    return s;
}

std::string counts_of(const std::string& s) {
    std::vector<std::int64_t> cnt(26);
    for (const char ch : s) ++cnt[static_cast<std::size_t>(ch - 'a')];
    std::string text;
    for (const std::int64_t n : cnt) text += std::to_string(n) + "\n";
    return text;
}

const std::string long_palindrome = palindrome_of(200001);

std::string with_changed(std::string s, std::size_t at) {
    s[at] = s[at] == 'z' ? 'y' : 'z';
    return s;
}

const std::vector<verdict_case> verdict_cases = {
    // The palindrome rule.
    {"palindrome", ab_2_1, "aba\n", 0},
    {"first_pair_differs", ab_2_1, "aab", 1},
    {"only_total_characters_examined", ab_2_1, "abab", 0},
    {"token_shorter_than_total", ab_2_1, "ab", 1},
    {"minus_one_when_a_palindrome_exists", ab_2_1, "-1", 1},
    {"palindrome_with_wrong_letters", ab_2_1, "bab", 1},
    {"capitals_are_no_letters", counts({{'a', 2}}), "AA", 1},
    {"even_length", counts({{'a', 4}, {'b', 2}}), "abaaba", 0},
    {"middle_tallied_once", counts({{'a', 1}}), "a", 0},
    {"single_wrong_letter", counts({{'a', 1}}), "b", 1},
    {"leading_whitespace_skipped", ab_2_1, " \t\r\n\v\f aba", 0},
    {"rest_of_file_ignored", ab_2_1, "aba xyz -1", 0},
    {"whitespace_run_before_token", ab_2_1, std::string(40, ' ') + "aba" + std::string(100, ' '), 0},
    {"whitespace_past_a_read_block", counts_of(long_palindrome), std::string(70000, '\n') + long_palindrome, 0},
    {"whitespace_past_a_read_block_changed", counts_of(long_palindrome),
     std::string(70000, '\t') + with_changed(long_palindrome, 3), 1},
    {"whitespace_ends_the_token", ab_2_1, "a a", 1},
    {"lone_zero_byte", ab_2_1, "\0"s, 1},
    {"zero_byte_in_examined_stretch", ab_2_1, "a\0a"s, 1},
    {"zero_byte_past_examined_stretch", ab_2_1, "aba\0zz"s, 0},
    {"nothing_to_examine_any_token", all_zero, "xyz", 0},
    {"nothing_to_examine_minus_one", all_zero, "-1", 0},
    {"total_zero_but_counts_differ", counts({{'a', 1}, {'b', -1}}), "x", 1},
    {"smallest_count_does_not_wrap", "-2147483648", "x", 1},
    {"long_palindrome", counts_of(long_palindrome), long_palindrome, 0},
    {"long_palindrome_middle_changed", counts_of(long_palindrome), with_changed(long_palindrome, 100000), 1},
    {"long_palindrome_one_end_changed", counts_of(long_palindrome), with_changed(long_palindrome, 200000), 1},
    {"file_pages_short_of_total", counts({{'a', 100000}}), std::string(70000, 'a'), 1},
    {"token_far_longer_than_total", ab_2_1, "aba" + std::string(1 << 20, 'a'), 0},
    {"huge_digit_runs_in_counts", std::string(10000, '0') + "2 " + std::string(10000, '0') + "1", "aba", 0},

    // No palindrome possible: the token's leading number must be -1.
    {"minus_one", ab_1_1, "-1", 0},
    {"leading_zero", ab_1_1, "-01", 0},
    {"leading_number_only", ab_1_1, "-1x", 0},
    {"leading_number_before_zero_byte", ab_1_1, "-1\0"s, 0},
    {"one", ab_1_1, "1", 1},
    {"letters_read_as_zero", ab_1_1, "ab", 1},
    {"palindrome_not_looked_at", counts({{'a', 1}, {'b', 1}, {'c', 1}}), "abc", 1},
    {"two_signs", ab_1_1, "--1", 1},
    {"plus_then_minus", ab_1_1, "+-1", 1},
    {"lone_minus", ab_1_1, "- 1", 1},
    {"minus_eleven", ab_1_1, "-11", 1},
    {"after_a_whitespace_run", ab_1_1, std::string(100, ' ') + "-1", 0},
    {"many_leading_zeros", ab_1_1, "-" + std::string(10000, '0') + "1", 0},
    {"many_leading_zeros_then_eleven", ab_1_1, "-" + std::string(10000, '0') + "11", 1},
    {"wraps_to_minus_one_below", ab_1_1, "-4294967297", 1},
    {"wraps_to_minus_one_above", ab_1_1, "4294967295", 1},
    {"just_past_the_smallest", ab_1_1, "-2147483649", 1},
    {"endless_digits", ab_1_1, "-" + std::string(100000, '9'), 1},

    // A missing answer is right only when nothing was to be written.
    {"missing_answer_with_letters", ab_2_1, "", 1},
    {"whitespace_answer_with_letters", ab_2_1, " \n\t\r\v\f", 1},
    {"missing_answer_impossible", ab_1_1, "", 1},
    {"missing_answer_nothing_counted", all_zero, "", 0},
    {"whitespace_answer_nothing_counted", all_zero, "\n \n", 0},
    {"empty_test_input_empty_answer", "", "", 0},
    {"total_past_32_bits_is_not_zero", "2147483647 2147483647 2", "", 1},
    {"counts_beyond_32_bits_clamp", "99999999999999999999 1", "", 1},
};

void PrintTo(const verdict_case& c, std::ostream* os) { *os << c.name; }

class verdict : public testing::TestWithParam<verdict_case> {};

TEST_P(verdict, from_a_file) {
    const temp_dir dir;
    const verdict_case& c = GetParam();
    const run_result r = run_checker({dir.write("input", c.input), dir.write("answer", c.answer)});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output, "");
}

TEST_P(verdict, from_a_pipe) {
    const temp_dir dir;
    const verdict_case& c = GetParam();
    const run_result r = run_checker({dir.write("input", c.input), "/dev/stdin"}, &c.answer);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output, "");
}

INSTANTIATE_TEST_SUITE_P(rules, verdict, testing::ValuesIn(verdict_cases),
                         [](const testing::TestParamInfo<verdict_case>& info) { return info.param.name; });

// Palindromes that span several 64 KiB read blocks or 4 MiB scan windows,
// changed at their edges, from a file and from a pipe.
TEST(long_answers, changes_at_block_and_window_edges_are_caught) {
    constexpr std::size_t block = std::size_t{1} << 16;
    constexpr std::size_t window = std::size_t{4} << 20;
    const temp_dir dir;
    for (const std::size_t n : {block, block + 1, 2 * block + 1, 2 * window + 3}) {
        const std::string s = palindrome_of(n);
        const std::string input = dir.write("input", counts_of(s));
        EXPECT_EQ(run_checker({input, dir.write("answer", s)}).status, 0) << n;
        EXPECT_EQ(run_checker({input, "/dev/stdin"}, &s).status, 0) << n << " piped";
        for (const std::size_t at : {std::size_t{0}, block - 1, block, window - 1, window, n / 2, n - 1}) {
            if (at >= n) continue;
            const std::string changed = with_changed(s, at);
            EXPECT_EQ(run_checker({input, dir.write("answer", changed)}).status, 1) << n << " at " << at;
            EXPECT_EQ(run_checker({input, "/dev/stdin"}, &changed).status, 1) << n << " at " << at << " piped";
        }
    }
}

TEST(files, unopenable_or_unreadable_paths_reject) {
    const temp_dir dir;
    const std::string input = dir.write("input", all_zero);
    const std::string answer = dir.write("answer", "");
    const std::string missing = dir.path() + "/missing";
    EXPECT_EQ(run_checker({input, answer}).status, 0);  // the same files are accepted
    EXPECT_EQ(run_checker({input, missing}).status, 1);
    EXPECT_EQ(run_checker({missing, answer}).status, 1);
    // A directory opens but can't be read; it must not pass for an empty file.
    EXPECT_EQ(run_checker({dir.path(), answer}).status, 1);
    EXPECT_EQ(run_checker({input, dir.path()}).status, 1);
}

TEST(files, short_command_lines_reject) {
    const temp_dir dir;
    const std::string input = dir.write("input", all_zero);
    EXPECT_EQ(run_checker({}).status, 1);
    EXPECT_EQ(run_checker({input}).status, 1);
}

TEST(files, extra_arguments_are_ignored) {
    const temp_dir dir;
    const std::string input = dir.write("input", ab_2_1);
    EXPECT_EQ(run_checker({input, dir.write("good", "aba"), "extra", "/nonexistent"}).status, 0);
    EXPECT_EQ(run_checker({input, dir.write("bad", "abb"), "extra"}).status, 1);
}

TEST(files, devices_as_the_answer) {
    const temp_dir dir;
    const std::string ab = dir.write("ab", ab_2_1);
    const std::string impossible = dir.write("impossible", ab_1_1);
    const std::string zero = dir.write("zero", all_zero);
    const std::string many = dir.write("many", counts({{'a', 100000000}}));
    EXPECT_EQ(run_checker({ab, "/dev/null"}).status, 1);
    EXPECT_EQ(run_checker({zero, "/dev/null"}).status, 0);
    // /dev/zero never ends; its zero bytes form a token that must be judged without reading on.
    EXPECT_EQ(run_checker({ab, "/dev/zero"}).status, 1);
    EXPECT_EQ(run_checker({many, "/dev/zero"}).status, 1);
    EXPECT_EQ(run_checker({impossible, "/dev/zero"}).status, 1);
    EXPECT_EQ(run_checker({zero, "/dev/zero"}).status, 0);
}

}  // namespace
