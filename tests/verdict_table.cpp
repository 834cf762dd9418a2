// SPDX-License-Identifier: MIT
#include "verdict_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "answer_check.h"
#include "answer_head.h"
#include "input_file.h"
#include "judgement.h"
#include "letter_counts.h"
#include "reasons.h"
#include "texts.h"
#include "test_files.h"

using namespace std::string_literals;

// Builds a table of test inputs, answers, expected statuses and message texts, and holds both
// verdict texts, the jury's and the contestant's, to rules on length and content. The helpers at
// the top make palindromes, damaged copies of them and matching count inputs, from which
// verdict_cases() fills the table on its first call. Most tests walk that table through judged(),
// which writes the two files, runs the checker in-process and returns the verdict with the
// answer's head; one goes through judge() instead, and two fill in verdicts or heads by hand to
// reach the extremes. The texts are then checked by one_short_line() and taken apart by quoted().
// judged() works on two file objects shared by its calls, so its calls must not overlap.
const std::string ab_2_1 = counts({{'a', 2}, {'b', 1}});
const std::string ab_1_1 = counts({{'a', 1}, {'b', 1}});
const std::string all_zero = counts({});
const std::string acrerca = counts({{'a', 2}, {'c', 2}, {'e', 1}, {'r', 2}});


// Fills mirrored pairs from the outside in. i = 0, 1, 2, 3 give a, h, o, w, so the 200001-letter
// palindrome has w at characters 4 and 199998. With an odd n the loop stops short of the middle,
// which keeps its initial a.
std::string palindrome_of(std::size_t n) {
    std::string s(n, 'a');
    for (std::size_t i = 0; i < n / 2; ++i) s[i] = s[n - 1 - i] = static_cast<char>('a' + (i * 7 + i / 3) % 26);
    return s;
}

// Writes one count per line, a to z, zeros included, so the result holds 26 numbers even for an
// empty s. s must hold only a..z, because the letter is used as the index without a range check.
std::string counts_of(const std::string& s) {
    std::vector<std::int64_t> cnt(26);
    for (const char ch : s) ++cnt[static_cast<std::size_t>(ch - 'a')];
    std::string text;
    for (const std::int64_t n : cnt) text += std::to_string(n) + "\n";
    return text;
}

namespace {
// The odd length leaves a single middle letter, at index 100000, which a case can change without
// breaking the symmetry.
const std::string long_palindrome = palindrome_of(200001);
// For verdict_case::says_all and ::broken_test.
constexpr bool whole = true;
// A case that stops after its status leaves says empty and says_all false, so it names no text to
// look for.
constexpr bool part = false;
constexpr bool broken = true;
}  // namespace

// at must be below s.size(). The length stays the same, so counts_of() the unchanged string still
// asks for as many letters as the result has bytes.
std::string with_space(std::string s, std::size_t at) {
    s[at] = ' ';
    return s;
}

// A z turns into y, so the byte differs from the old one whatever it was. Changed at the middle of
// an odd palindrome, the string still mirrors and only its letter counts are off; changed anywhere
// else, one pair differs.
std::string with_changed(std::string s, std::size_t at) {
    s[at] = s[at] == 'z' ? 'y' : 'z';
    return s;
}

// The table is built once and lives until the program ends, so callers may keep the reference. The
// first call copies the global strings above, so it must come after they are initialised.
const std::vector<verdict_case>& verdict_cases() {
    // Counted rather than typed in, so the expected text follows palindrome_of() if its pattern
    // changes. At 200001 letters it comes to 10259: 5129 in the front half, as many in the back
    // half, and the middle one.
    static const auto a_count = std::count(long_palindrome.begin(), long_palindrome.end(), 'a');
    // For the case that changes the middle a to z: the text then reads 10258 used, 10259 counted.
    // The surplus z goes unmentioned, as the message names the first letter that differs.
    static const std::string a_one_short =
        "letter a is used " + std::to_string(a_count - 1) + " times, but " + std::to_string(a_count) + " are counted";
    // Positions in the expected texts start at 1 and skip leading blanks, while the helpers take
    // indexes from 0: with_changed(long_palindrome, 3) is reported as character 4, and its mirror
    // as 200001 - 3 = 199998. The tests below draw on the table too, so a new case must also meet
    // their rules, and removing one can take a test under the minimum number of cases it demands.
    // A case marked broken is skipped by the tests in this file.
    static const std::vector<verdict_case> cases = {
    // The palindrome rule.
    {"palindrome", ab_2_1, "aba\n", 0, {"a palindrome of 3 letters, exactly the counted ones"}, whole},
    {"first_pair_differs", ab_2_1, "aab", 1,
     {"not a palindrome: character 1 is \"a\" but character 3 is \"b\""}, whole},
    {"only_total_characters_examined", ab_2_1, "abab", 0},
    {"token_shorter_than_total", ab_2_1, "ab", 1,
     {"the answer ends after character 2, 3 counted"}, whole},
    {"minus_one_when_a_palindrome_exists", ab_2_1, "-1", 1,
     {"-1, but a palindrome exists: 3 letters are counted, 1 with an odd count"}, whole},
    {"minus_one_for_even_counts", counts({{'a', 2}}), "-1\n", 1,
     {"-1, but a palindrome exists: 2 letters are counted, none with an odd count"}, whole},
    {"palindrome_with_wrong_letters", ab_2_1, "bab", 1, {"letter a is used 1 time, but 2 are counted"}, whole},
    {"capitals_are_no_letters", counts({{'a', 2}}), "AA", 1,
     {"character 1 of the answer is \"A\", not a lowercase letter a..z"}, whole},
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
    {"whitespace_ends_the_token", ab_2_1, "a a", 1, {"token ends at character 2 (\" \"), 3 counted; more tokens follow"},
     whole},
    {"lone_zero_byte", ab_2_1, "\0"s, 1, {"the answer ends after character 1, 3 counted"}, whole},
    {"zero_byte_in_examined_stretch", ab_2_1, "a\0a"s, 1,
     {"character 2 of the answer is \"\\x00\", not a lowercase letter a..z"}, whole},
    {"spaced_out_palindrome", acrerca, "a c r e r c a", 1,
     {"token ends at character 2 (\" \"), 7 counted; more tokens follow"}, whole},
    {"token_goes_on_past_the_palindrome", acrerca, "acrercaa", 0,
     {"a palindrome of the 7 counted letters; the token goes on, unexamined"}, whole},
    {"capital_palindrome", acrerca, "ACRERCA", 1, {"character 1 of the answer is \"A\", not a lowercase letter a..z"},
     whole},
    {"minus_one_for_a_spaced_palindrome", acrerca, "-1", 1,
     {"-1, but a palindrome exists: 7 letters are counted, 1 with an odd count"}, whole},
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
     {"the answer ends after character 70000, 100000 counted"}, whole},
    {"file_ends_far_short_of_total", counts({{'a', 1000000}}), std::string(200000, 'a'), 1,
     {"the answer ends at or before character 934464, 1000000 counted"}, whole},
    {"space_far_in_the_back_half", counts_of(long_palindrome), with_space(long_palindrome, 200000 - 5), 1,
     {"token ends at or before character 199996 (\" \"), 200001 counted"}, whole},
    {"zero_bytes_past_a_read_block", counts({{'a', 300000}}), std::string(300000, '\0'), 1,
     {"character 1 of the answer is \"\\x00\", not a lowercase letter a..z"}, whole},
    {"token_far_longer_than_total", ab_2_1, "aba" + std::string(1 << 20, 'a'), 0},
    // Blanks that end just short of a read block's edge, before a token
    // that crosses it; and a fault past the first block after blanks.
    {"whitespace_ends_near_a_read_block_edge", counts_of(palindrome_of(140000)),
     std::string(65500, ' ') + palindrome_of(140000), 0, {"a palindrome of 140000 letters, exactly the counted ones"},
     whole},
    {"fault_past_the_first_block_after_blanks", counts({{'a', 200000}}),
     std::string(6, ' ') + std::string(65540, 'a') + "b" + std::string(134459, 'a'), 1,
     {"not a palindrome: character 65541 is \"b\" but character 134460 is \"a\""}, whole},
    // Token ends near the read blocks' edges, where a file's window and a
    // pipe's reading see different stretches.
    {"file_ends_a_block_into_two", counts({{'a', 131074}}), std::string(65536, 'a'), 1,
     {"the answer ends at or before character 65538, 131074 counted"}, whole},
    {"space_before_the_middle_block", counts({{'a', 131082}}), std::string(65535, 'a') + " " + std::string(65546, 'a'),
     1, {"token ends at character 65536 (\" \"), 131082 counted"}, whole},
    {"space_past_the_middle_block", counts({{'a', 131074}}), std::string(65538, 'a') + " " + std::string(65535, 'a'),
     1, {"token ends at or before character 65539 (\" \"), 131074 counted"}, whole},
    {"carriage_return_ends_the_token", counts({{'a', 200}}), std::string(10, 'a') + "\r" + std::string(189, 'a'), 1,
     {"token ends at character 11 (\"\\r\"), 200 counted; more tokens follow"}, whole},
    {"first_letter_that_differs_is_named", counts({{'c', 1}}), "b", 1, {"letter b is used 1 time, but 0 are counted"},
     whole},
    {"minus_then_a_long_digit_run", ab_2_1, "-" + std::string(62, '0') + "12", 1,
     {"character 1 of the answer is \"-\", not a lowercase letter a..z"}, whole},
    // Quoted bytes: escaped, and cut with "..." to fit the line.
    {"backslash_quoted", ab_2_1, "a\\a", 1, {"character 2 of the answer is \"\\\\\", not a lowercase letter a..z"},
     whole},
    {"delete_byte_quoted", ab_2_1, "a\x7f" "a", 1,
     {"character 2 of the answer is \"\\x7f\", not a lowercase letter a..z"}, whole},
    {"zero_bytes_quoted", ab_1_1, "x" + std::string(12, '\0'), 1,
     {"the answer must be -1 (2 letters have an odd count), but it is \"x\\x00\\x00\\x00\\x00...\""}, whole},
    {"escapes_quoted_to_the_line_end", counts_of("abcdefghijklmnopqrstuvwxyz"),
     std::string(7, 'x') + std::string(8, '\\') + std::string(1, '\0') + "y", 1,
     {"the answer must be -1 (26 letters have an odd count), but it is \"xxxxxxx" + std::string(8, '\\') + "...\""},
     whole},
    {"thirteen_letters_quoted_cut", ab_1_1, std::string(13, 'x'), 1, {"but it is \"xxxxxxxxxxxx...\""}, part},
    {"huge_digit_runs_in_counts", std::string(10000, '0') + "2 " + std::string(10000, '0') + "1", "aba", 0,
     {"the test input holds 2 counts, not 26"}, whole, broken},

    // No palindrome possible: the token's leading number must be -1.
    {"minus_one", ab_1_1, "-1", 0, {"-1: no palindrome exists, since 2 letters have an odd count"}, whole},
    {"leading_zero", ab_1_1, "-01", 0},
    {"leading_number_only", ab_1_1, "-1x", 0},
    {"leading_number_before_zero_byte", ab_1_1, "-1\0"s, 0},
    {"one", ab_1_1, "1", 1, {"the answer must be -1 (2 letters have an odd count), but it is \"1\""}, whole},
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
     {"but it is \"-" + std::string(11, '9') + "...\""}, part},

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
    {"negative_total_no_answer", "-1", "", 1, {"the test input holds 1 count, not 26"}, whole, broken},
    {"twenty_five_counts", "2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "aba", 0,
     {"the test input holds 25 counts, not 26"}, whole, broken},
    {"counts_beyond_32_bits_clamp", "99999999999999999999 1", "", 1,
     {"the test input holds 2 counts, not 26"}, whole, broken},
    };
    return cases;
}

// The two texts of every verdict in the table, judged in-process from a file:
// both fit one short line, and the contestant's tells nothing that only the
// test input holds.

namespace {

// Reopened and closed again by each judged() call, so nothing taken from them may be relied on
// after it returns.
input_file table_in;
input_file table_ans;

// The verdict, and in head the answer's head as judge() reads it.
verdict judged(const temp_dir& dir, const std::string& input, const std::string& answer, answer_head& head) {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns a verdict. The files keep the same two names, so each
    // call replaces the previous pair in dir.
    EXPECT_TRUE(table_in.open(dir.write("input", input).c_str()));
    EXPECT_TRUE(table_ans.open(dir.write("answer", answer).c_str()));
    letter_counts c;
    EXPECT_TRUE(read_counts(table_in, c));
    // Must precede the head and the check, as its result decides whether there is a head to read
    // and is passed on to check_answer().
    const answer_token token = read_answer(table_ans);
    // Clears what an earlier call may have left in the caller's object; when no token is present,
    // the head stays in this default state.
    head = answer_head{};
    if (token == answer_token::present) read_head(table_ans, head);
    const verdict v = check_answer(table_ans, token, c, detail::reason);
    table_in.close();
    table_ans.close();
    return v;
}

// The 26 counts of a test input that holds 26 plain numbers, or false.
bool counts_in(const std::string& input, std::array<long long, 26>& cnt) {
    // Carried over from one number to the next, so the 26 numbers are read in a single pass with
    // any whitespace between them.
    std::size_t i = 0;
    for (long long& n : cnt) {
        while (i < input.size() && std::isspace(static_cast<unsigned char>(input[i])) != 0) ++i;
        // Turns away a minus sign as well as the end of the text, so a negative count or a short
        // list gives false. The end test has to come first, before input[i] is read. On false, cnt
        // may be partly filled and is not to be used.
        if (i == input.size() || std::isdigit(static_cast<unsigned char>(input[i])) == 0) return false;
        std::size_t used = 0;
        // The check above ensures a leading digit, so stoll finds a number, and 12 characters
        // cannot overflow a long long. The cut also avoids copying the rest of the input for each
        // count. For "2 1 0", used is 1 and i moves to the space.
        n = std::stoll(input.substr(i, 12), &used);
        i += used;
    }
    // Text after the 26th number is not looked at.
    return true;
}

// Separates with spaces where counts_of() uses line ends. counts_in() reads both, but as strings
// they differ even when the counts are equal.
std::string text_of(const std::array<long long, 26>& cnt) {
    std::string s;
    for (const long long n : cnt) s += std::to_string(n) + " ";
    return s;
}

// The quoted pieces of a line, unescaped, with a final "..." taken off; the
// rest of the line in unquoted.
std::vector<std::string> quoted(const std::string& line, std::string& unquoted) {
    std::vector<std::string> pieces;
    // Emptied first, so the caller can pass the same string again.
    unquoted.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"') {
            unquoted += line[i];
            continue;
        }
        std::string piece;
        // Starts behind the opening quote and stops on the closing one, which the outer loop then
        // steps over. An escaped quote does not end the piece, since the backslash branch consumes
        // it.
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            // A backslash that ends the line has nothing to escape and is kept as it is.
            if (line[i] != '\\' || i + 1 == line.size()) {
                piece += line[i];
                continue;
            }
            // Moves i onto the character after the backslash, which chooses the escape.
            const char e = line[++i];
            if (e == 'n') piece += '\n';
            else if (e == 't') piece += '\t';
            else if (e == 'r') piece += '\r';
            else if (e == 'x' && i + 2 < line.size()) {
                // Takes exactly two hex digits, so in \x00a the a stays a letter of its own. i
                // then rests on the second digit and the loop goes on behind it.
                piece += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                // Covers the escaped backslash and the escaped quote, which stand for themselves.
                piece += e;
            }
        }
        // The size test keeps the subtraction from wrapping below zero on a short piece. Dots that
        // belong to the token itself would be taken off too, so this suits tokens that do not end
        // in three dots.
        if (piece.size() >= 3 && piece.compare(piece.size() - 3, 3, "...") == 0) piece.resize(piece.size() - 3);
        pieces.push_back(piece);
        // Keeps the text on both sides of a quote apart: 12"a"3 leaves "12 3", not the single
        // number 123.
        unquoted += " ";
    }
    return pieces;
}

bool one_short_line(const char* text) {
    const std::string s = text;
    // An empty text fails as well, and a text of exactly max_line characters passes.
    if (s.empty() || s.size() > max_line) return false;
    for (const char ch : s) {
        // A line end falls below 0x20, which is what holds the text to one line. Bytes from 0x80
        // up fail whether char is signed (negative, so below 0x20) or unsigned (above 0x7e).
        if (ch < 0x20 || ch > 0x7e) return false;
    }
    return true;
}

TEST(texts, every_verdict_fits_one_short_line) {
    const temp_dir dir;
    for (const verdict_case& c : verdict_cases()) {
        // These inputs are refused by the judge protocols, so there is no verdict text to measure.
        if (c.broken_test) continue;
        answer_head h;
        const verdict v = judged(dir, c.input, c.answer, h);
        const message jury = explain(v);
        // Gets only the head and the outcome, not the verdict, so the counts and the reason are
        // not passed to the contestant's text.
        const message you = tell_contestant(h, v.accepted());
        EXPECT_TRUE(one_short_line(jury.text)) << c.name << ": " << jury.text;
        EXPECT_TRUE(one_short_line(you.text)) << c.name << ": " << you.text;
    }
}

// Each number in the contestant's text is a position within the answer (or
// the -1 of the rules), and each quoted piece is bytes of the answer.
TEST(texts, contestant_names_only_the_answer) {
    const temp_dir dir;
    for (const verdict_case& c : verdict_cases()) {
        if (c.broken_test) continue;
        answer_head h;
        const verdict v = judged(dir, c.input, c.answer, h);
        const std::string line = tell_contestant(h, v.accepted()).text;
        SCOPED_TRACE(std::string(c.name) + ": " + line);
        std::string rest;
        // This call also fills rest, so it has to run before the digits are scanned below. With
        // the quotes removed, digits that are part of the answer are not mistaken for positions.
        for (const std::string& piece : quoted(line, rest)) {
            EXPECT_NE(c.answer.find(piece), std::string::npos) << "\"" << piece << "\" is not in the answer";
        }
        const std::size_t start = c.answer.find_first_not_of(" \t\n\v\f\r");
        // Positions count from the first non-blank byte, and this is the largest one there can be:
        // "a a" gives 3. A blank answer gives 0, so then no positive number may appear apart from
        // the -1.
        const std::size_t bytes = start == std::string::npos ? 0 : c.answer.size() - start;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(rest[i])) == 0) continue;
            std::size_t j = i;
            while (j < rest.size() && std::isdigit(static_cast<unsigned char>(rest[j])) != 0) ++j;
            const long long number = std::stoll(rest.substr(i, j - i));
            // The whole run of digits has to be 1, so -11 does not pass as the rules' -1.
            const bool minus_one = i > 0 && rest[i - 1] == '-' && number == 1;
            // The test for at least 1 comes before the cast to an unsigned type.
            EXPECT_TRUE(minus_one || (number >= 1 && static_cast<std::size_t>(number) <= bytes))
                << number << " is no position within the answer's " << bytes << " bytes";
            // rest[j] is not a digit, so the loop's own step may pass over it.
            i = j;
        }
    }
}

// Where the jury's text names both ends of a differing pair, the front
// one comes first.
TEST(texts, pair_named_front_first) {
    const temp_dir dir;
    int pairs = 0;
    for (const verdict_case& c : verdict_cases()) {
        if (c.broken_test) continue;
        answer_head h;
        const verdict v = judged(dir, c.input, c.answer, h);
        // Only this reason names two positions that have an order to check.
        if (v.why != reason::pair_differs) continue;
        ++pairs;
        const std::string line = explain(v).text;
        std::vector<long long> numbers;
        // The line is scanned with its quotes in place, so a digit among the quoted bytes would
        // count as a number. The table's differing pairs are letters, leaving just the positions,
        // such as 65541 and 134460.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(line[i])) == 0) continue;
            std::size_t j = i;
            while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])) != 0) ++j;
            numbers.push_back(std::stoll(line.substr(i, j - i)));
            i = j;
        }
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << c.name << ": " << line;
    }
    // Four cases of the table expect a text that names a differing pair, so removing one of them
    // fails here.
    EXPECT_GT(pairs, 3);
}

// A quoted token fits its line, says with "..." when it is cut, and is cut
// only where the next byte would not fit: over heads of every length made
// of bytes that quote as one, two and four characters, and every count of
// odd letters, which moves where the jury's quote starts.
TEST(texts, quotes_fit_and_fill_their_room) {
    // Characters a byte takes once quoted: 2 for a backslash or quote, 1 for other printable ones,
    // 4 for the form \x00. A carriage return is quoted in two characters and is not covered here,
    // so such bytes must stay out of kinds.
    const auto width = [](unsigned char b) -> std::size_t {
        return b == '\\' || b == '"' ? 2 : b >= 0x20 && b < 0x7f ? 1 : 4;
    };
    // The strings with a zero byte need the s suffix or an explicit length, as a plain literal
    // would end at the zero. The mixed patterns make the room run out at different points within
    // an escape sequence.
    const std::string kinds[] = {"x", "\\", std::string(1, '\0'), "x\\", "xx\0"s, "\\x\0"s};
    int cut_for_room = 0;
    // Starts at 2, since with fewer odd counts a palindrome exists and -1 would not be demanded.
    // From 10 on, the number takes a second digit and pushes the quote one character along.
    for (std::int32_t odd = 2; odd <= 26; ++odd) {
        for (const std::string& kind : kinds) {
            // Takes the limit from the array itself, so the loop follows a change of its size.
            for (std::size_t n = 1; n <= sizeof(excerpt{}.bytes); ++n) {
                // A set cut means the token goes on past the n bytes held, so "..." is due even
                // when all n are quoted.
                for (const bool cut : {false, true}) {
                    verdict v;
                    v.why = reason::not_minus_one;
                    v.odd = odd;
                    v.head.size = static_cast<std::uint8_t>(n);
                    v.head.cut = cut;
                    for (std::size_t i = 0; i < n; ++i) v.head.bytes[i] = static_cast<unsigned char>(kind[i % kind.size()]);
                    const message t = explain(v);
                    for (const char* text : {t.text}) {
                        const std::string line = text;
                        SCOPED_TRACE(line);
                        EXPECT_TRUE(one_short_line(text));
                        const std::size_t open = line.find('"');
                        if (open == std::string::npos) continue;  // no quote in this line
                        // None of the kinds contains a dot, so dots before the closing quote can
                        // only be the mark of a cut.
                        const bool dots = line.compare(line.size() - 4, 4, "...\"") == 0;
                        std::string rest;
                        const std::vector<std::string> pieces = quoted(line, rest);
                        // ASSERT, because pieces[0] is read next.
                        ASSERT_EQ(pieces.size(), 1U);
                        const std::string& piece = pieces[0];
                        const std::string head(v.head.bytes, v.head.bytes + n);
                        ASSERT_LE(piece.size(), n);
                        // What is quoted has to be the start of the token, byte for byte, once
                        // unescaped.
                        EXPECT_EQ(piece, head.substr(0, piece.size()));
                        if (!dots) {
                            EXPECT_TRUE(piece.size() == n && !cut) << "a cut quote without \"...\"";
                            continue;
                        }
                        const std::size_t k = piece.size();
                        // The opposite direction: "..." may stand only where something was left
                        // out.
                        EXPECT_TRUE(k < n || cut);
                        if (k == n || k == 12) continue;  // all of it, or as much as a line quotes
                        // Cut for room: the next byte, and "..." unless it is the last, would not fit.
                        ++cut_for_room;
                        // If the next byte is the token's last, quoting it would make the "..."
                        // needless and free three characters.
                        const bool last = k + 1 == n && !cut;
                        // Example with the last byte left: on a line of exactly max_line
                        // characters, a zero byte adds 4 and frees 3, one too many, so the cut is
                        // right. An x would add 1 and free 3, so cutting before it fails the test.
                        EXPECT_GT(line.size() - (last ? 3 : 0) + width(v.head.bytes[k]), max_line) << k;
                    }
                }
            }
        }
    }
    // Guards against the check above passing merely because the cut for room was hardly ever
    // reached.
    EXPECT_GT(cut_for_room, 100);
}

// Every answer of the table against every sound test of the table and
// variants of them (reversed, a count raised): the jury's text follows the
// test, the contestant's only the answer and whether it is accepted.
TEST(texts, contestant_text_follows_only_the_answer_and_verdict) {
    const temp_dir dir;
    std::vector<std::string> inputs;
    for (const verdict_case& c : verdict_cases()) {
        std::array<long long, 26> cnt{};
        // Leaves out inputs that cannot be judged, so the judge() calls below are expected to give
        // a verdict.
        if (c.broken_test || !counts_in(c.input, cnt)) continue;
        inputs.push_back(c.input);
        std::array<long long, 26> reversed{};
        // Mirrors the alphabet: a 2, b 1 becomes z 2, y 1. The total and the number of odd counts
        // stay, so only the facts about single letters change.
        for (std::size_t i = 0; i < 26; ++i) reversed[i] = cnt[25 - i];
        inputs.push_back(text_of(reversed));
        for (const std::size_t letter : {std::size_t{0}, std::size_t{25}}) {
            std::array<long long, 26> more = cnt;
            // Raises the total by one and flips one parity. From a 2, b 1 comes a 3, b 1, with two
            // odd counts, so an answer of -1 turns from wrong to right.
            more[letter] += 1;
            inputs.push_back(text_of(more));
        }
    }
    // unique() removes only neighbouring duplicates, so the sort has to come first. Equal counts
    // written in different layouts remain as separate inputs.
    std::sort(inputs.begin(), inputs.end());
    inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
    int shared = 0;
    int jury_changed = 0;
    for (const verdict_case& c : verdict_cases()) {
        if (c.broken_test) continue;
        // The first text seen for each verdict, and the jury's with it.
        std::string seen[2];
        std::string jury[2];
        for (const std::string& input : inputs) {
            const std::string in_path = dir.write("input", input);
            const std::string ans_path = dir.write("answer", c.answer);
            const judgement& j = judge(in_path.c_str(), ans_path.c_str());
            // A refused input would otherwise be filed as a rejection by the next line, which
            // knows only two outcomes.
            ASSERT_NE(j.result, outcome::failed) << c.name;
            const std::size_t k = j.result == outcome::accepted ? 0 : 1;
            // Empty stands for not seen yet, which works because a verdict's text is not empty, as
            // one_short_line() demands for the table's own pairs.
            if (seen[k].empty()) {
                // Kept as strings of their own, so later judge() calls cannot change what is
                // compared against.
                seen[k] = j.contestant.text;
                jury[k] = j.jury.text;
                continue;
            }
            ++shared;
            EXPECT_EQ(j.contestant.text, seen[k]) << c.name << " with counts " << input;
            // Counted, not required: two tests may well give the jury the same text for one
            // answer.
            if (jury[k] != j.jury.text) ++jury_changed;
        }
    }
    // The tests must often give an answer one verdict while telling the jury other facts.
    EXPECT_GT(shared, 1000);
    // Without this floor the test could pass on inputs that look alike to the jury too, and would
    // then show nothing about the contestant's text.
    EXPECT_GT(jury_changed, 300);
}

// The longest facts a verdict can hold still fit: ten-digit positions and
// counts, bytes that quote as four characters, a long token quoted.
TEST(texts, longest_facts_fit) {
    std::vector<verdict> all;
    // Relies on unreadable being the last reason and on the values having no gaps; a reason placed
    // after it would not be tried.
    for (int r = 0; r <= static_cast<int>(reason::unreadable); ++r) {
        verdict v;
        v.why = static_cast<reason>(r);
        v.total = 2147483647;
        v.odd = 26;
        v.at = 2147483646;
        v.at2 = 2147483646;
        // Neither byte is printable, so both take the four-character form, \x0b and \xff.
        v.first = 0x0b;
        v.second = 0xff;
        v.length = 2147483646;
        v.letter = 25;
        v.tally = 2147483647;
        v.count = 2147483647;
        // More than one odd count would contradict this reason, which says that a palindrome
        // exists.
        if (v.why == reason::minus_one_possible) v.odd = 1;
        v.head.size = sizeof v.head.bytes;
        v.head.cut = true;
        // Makes each quoted byte as wide as it gets, while the set cut asks for "..." on top.
        for (unsigned char& b : v.head.bytes) b = 0x80;
        for (const bool flag : {false, true}) {
            v.exact = v.at_eof = v.more = v.longer = flag;
            all.push_back(v);
            // Tries at_eof against the other three flags as well: the two rounds give four
            // combinations, with at_eof equal to the others and opposite to them.
            v.at_eof = !flag;
            all.push_back(v);
        }
    }
    for (const verdict& v : all) {
        const message jury = explain(v);
        EXPECT_TRUE(one_short_line(jury.text)) << jury.text;
    }
    // The contestant's: heads whose first bytes quote four characters wide,
    // whose bad byte or end comes last in the head, or that read as numbers.
    std::vector<std::string> heads = {std::string(64, '\x80'), "-" + std::string(62, '0') + "1",
                                      "+" + std::string(63, '9'), std::string(64, 'z')};
    // The vertical tab and the space end the token at the 64th byte; 0x80 and the quote are bad
    // bytes in that same place.
    for (const char last : {'\x80', '\x0b', ' ', '"'}) heads.push_back(std::string(63, 'q') + last);
    // Here the first byte is the one at fault, followed by 62 letters.
    for (const char first : {'\x80', '\x0b', '"', '9'}) heads.push_back(std::string(1, first) + std::string(62, 'q'));
    // Twelve bytes, as many as a line quotes, at four characters each make 48 before the line end
    // closes the token.
    heads.push_back(std::string(12, '\x80') + "\n");
    for (const std::string& s : heads) {
        answer_head h;
        // Set by hand, since no file is read here and read_head() does not run.
        h.token = true;
        h.size = static_cast<std::uint8_t>(s.size());
        // Copies without a bound, so no string in heads may be longer than h.bytes; the longest
        // here have 64 bytes.
        std::copy(s.begin(), s.end(), h.bytes);
        // Both outcomes are tried for each head, even where the checker would give only one, as
        // the text has to fit either way.
        for (const bool accepted : {false, true}) {
            const message you = tell_contestant(h, accepted);
            EXPECT_TRUE(one_short_line(you.text)) << you.text;
        }
    }
    letter_counts c;
    c.fault = test_fault::too_large;
    c.fault_letter = -1;
    // Twice 2147483647, the largest sum that is accepted, and still ten digits long.
    c.total = 4294967294;
    const message jury = explain(c);
    EXPECT_TRUE(one_short_line(jury.text)) << jury.text;
}

}  // namespace
