#include "verdict_table.h"

#include <algorithm>
#include <cstdint>

#include "test_files.h"

using namespace std::string_literals;

const std::string ab_2_1 = counts({{'a', 2}, {'b', 1}});
const std::string ab_1_1 = counts({{'a', 1}, {'b', 1}});
const std::string all_zero = counts({});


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

namespace {
const std::string long_palindrome = palindrome_of(200001);
// For verdict_case::says_all and ::broken_test.
constexpr bool whole = true;
constexpr bool part = false;
constexpr bool broken = true;
}  // namespace

std::string with_changed(std::string s, std::size_t at) {
    s[at] = s[at] == 'z' ? 'y' : 'z';
    return s;
}

const std::vector<verdict_case>& verdict_cases() {
    static const auto a_count = std::count(long_palindrome.begin(), long_palindrome.end(), 'a');
    static const std::string a_one_short =
        "letter a is used " + std::to_string(a_count - 1) + " times, but " + std::to_string(a_count) + " are counted";
    static const std::vector<verdict_case> cases = {
    // The palindrome rule.
    {"palindrome", ab_2_1, "aba\n", 0, {"a palindrome of 3 letters, exactly the counted ones"}, whole},
    {"first_pair_differs", ab_2_1, "aab", 1,
     {"not a palindrome: character 1 is \"a\" but character 3 is \"b\""}, whole},
    {"only_total_characters_examined", ab_2_1, "abab", 0},
    {"token_shorter_than_total", ab_2_1, "ab", 1,
     {"the answer is 2 characters long, shorter than the 3 letters counted"}, whole},
    {"minus_one_when_a_palindrome_exists", ab_2_1, "-1", 1,
     {"the answer is 2 characters long, shorter than the 3 letters counted"}, whole},
    {"palindrome_with_wrong_letters", ab_2_1, "bab", 1, {"letter a is used 1 time, but 2 are counted"}, whole},
    {"capitals_are_no_letters", counts({{'a', 2}}), "AA", 1,
     {"character 1 of the answer is \"A\", not a letter a..z"}, whole},
    {"even_length", counts({{'a', 4}, {'b', 2}}), "abaaba", 0},
    {"middle_tallied_once", counts({{'a', 1}}), "a", 0, {"a palindrome of 1 letter, exactly the counted ones"}, whole},
    {"single_wrong_letter", counts({{'a', 1}}), "b", 1, {"letter a is used 0 times, but 1 is counted"}, whole},
    {"leading_whitespace_skipped", ab_2_1, " \t\r\n\v\f aba", 0},
    {"rest_of_file_ignored", ab_2_1, "aba xyz -1", 0},
    {"whitespace_run_before_token", ab_2_1, std::string(40, ' ') + "aba" + std::string(100, ' '), 0},
    {"whitespace_past_a_read_block", counts_of(long_palindrome), std::string(70000, '\n') + long_palindrome, 0},
    {"whitespace_past_a_read_block_changed", counts_of(long_palindrome),
     std::string(70000, '\t') + with_changed(long_palindrome, 3), 1,
     {"not a palindrome: character 4 is \"z\" but character 199998 is \"w\""}, whole},
    {"whitespace_ends_the_token", ab_2_1, "a a", 1,
     {"the answer is 1 character long, shorter than the 3 letters counted"}, whole},
    {"lone_zero_byte", ab_2_1, "\0"s, 1, {"the answer is 1 character long, shorter than the 3 letters counted"}, whole},
    {"zero_byte_in_examined_stretch", ab_2_1, "a\0a"s, 1,
     {"character 2 of the answer is \"\\x00\", not a letter a..z"}, whole},
    {"zero_byte_past_examined_stretch", ab_2_1, "aba\0zz"s, 0},
    {"nothing_to_examine_any_token", all_zero, "xyz", 0,
     {"no letter is counted, so none of the answer is examined"}, whole},
    {"nothing_to_examine_minus_one", all_zero, "-1", 0},
    {"total_zero_but_counts_differ", counts({{'a', 1}, {'b', -1}}), "x", 1,
     {"the test input counts letter b -1 times, below 0"}, whole, broken},
    {"smallest_count_does_not_wrap", "-2147483648", "x", 1, {"the test input holds 1 count, not 26"}, whole, broken},
    {"long_palindrome", counts_of(long_palindrome), long_palindrome, 0, {"a palindrome of 200001 letters"}, part},
    {"long_palindrome_middle_changed", counts_of(long_palindrome), with_changed(long_palindrome, 100000), 1,
     {a_one_short}, whole},
    {"long_palindrome_one_end_changed", counts_of(long_palindrome), with_changed(long_palindrome, 200000), 1,
     {"not a palindrome: character 1 is \"a\" but character 200001 is \"z\""}, whole},
    {"file_pages_short_of_total", counts({{'a', 100000}}), std::string(70000, 'a'), 1,
     {"the answer is 70000 characters long, shorter than the 100000 letters counted"}, whole},
    {"token_far_longer_than_total", ab_2_1, "aba" + std::string(1 << 20, 'a'), 0},
    {"huge_digit_runs_in_counts", std::string(10000, '0') + "2 " + std::string(10000, '0') + "1", "aba", 0,
     {"the test input holds 2 counts, not 26"}, whole, broken},

    // No palindrome possible: the token's leading number must be -1.
    {"minus_one", ab_1_1, "-1", 0, {"-1: no palindrome exists, since 2 letters have an odd count"}, whole},
    {"leading_zero", ab_1_1, "-01", 0},
    {"leading_number_only", ab_1_1, "-1x", 0},
    {"leading_number_before_zero_byte", ab_1_1, "-1\0"s, 0},
    {"one", ab_1_1, "1", 1,
     {"no palindrome exists (2 letters have an odd count), so the answer must be -1, but it is \"1\""}, whole},
    {"letters_read_as_zero", ab_1_1, "ab", 1, {"but it is \"ab\""}, part},
    {"palindrome_not_looked_at", counts({{'a', 1}, {'b', 1}, {'c', 1}}), "abc", 1,
     {"(3 letters have an odd count)", "but it is \"abc\""}, part},
    {"two_signs", ab_1_1, "--1", 1, {"but it is \"--1\""}, part},
    {"plus_then_minus", ab_1_1, "+-1", 1},
    {"lone_minus", ab_1_1, "- 1", 1, {"but it is \"-\""}, part},
    {"minus_eleven", ab_1_1, "-11", 1},
    {"after_a_whitespace_run", ab_1_1, std::string(100, ' ') + "-1", 0},
    {"many_leading_zeros", ab_1_1, "-" + std::string(10000, '0') + "1", 0},
    {"many_leading_zeros_then_eleven", ab_1_1, "-" + std::string(10000, '0') + "11", 1},
    {"wraps_to_minus_one_below", ab_1_1, "-4294967297", 1, {"but it is \"-4294967297\""}, part},
    {"wraps_to_minus_one_above", ab_1_1, "4294967295", 1},
    {"just_past_the_smallest", ab_1_1, "-2147483649", 1},
    {"endless_digits", ab_1_1, "-" + std::string(100000, '9'), 1,
     {"but it is \"-" + std::string(31, '9') + "...\""}, part},

    // A missing answer is right only when nothing was to be written.
    {"missing_answer_with_letters", ab_2_1, "", 1, {"the answer is empty, but 3 letters are counted"}, whole},
    {"whitespace_answer_with_letters", ab_2_1, " \n\t\r\v\f", 1,
     {"the answer is empty, but 3 letters are counted"}, whole},
    {"missing_answer_impossible", ab_1_1, "", 1, {"the answer is empty, but 2 letters are counted"}, whole},
    {"missing_answer_nothing_counted", all_zero, "", 0, {"an empty answer, and no letter is counted"}, whole},
    {"whitespace_answer_nothing_counted", all_zero, "\n \n", 0},
    {"empty_test_input_empty_answer", "", "", 0, {"the test input holds 0 counts, not 26"}, whole, broken},
    {"total_past_32_bits_is_not_zero", "2147483647 2147483647 2", "", 1,
     {"the test input holds 3 counts, not 26"}, whole, broken},
    {"counts_beyond_32_bits_clamp", "99999999999999999999 1", "", 1,
     {"the test input holds 2 counts, not 26"}, whole, broken},
    };
    return cases;
}
