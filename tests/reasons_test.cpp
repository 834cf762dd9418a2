// SPDX-License-Identifier: MIT
// The reason a verdict gives, in-process: the same status with or without a
// reason; the same reason and facts from a regular file and a pipe when the
// answer has one fault, and each scan's own order when it has several; and
// a reason that reads no more than a block at each end of where the scan
// stopped. Long answers put the faults on read-block edges and far apart.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "answer_check.h"
#include "judgement.h"
#include "test_files.h"
#include "verdict_table.h"

namespace {

using namespace std::string_literals;

input_file in;
input_file ans;

struct reason_case {
    const char* name;
    std::string input;
    std::string answer;
    reason why;
    std::int64_t fact;  // at for a byte or pair, length when too short, letter when a tally differs
    // When the answer has faults that a pipe, read front to back, meets in
    // another order than a file, read outside in: the pipe's reason.
    reason piped_why = reason::unreadable;
    std::int64_t piped_fact = 0;
};

std::int64_t fact_of(const verdict& v) {
    switch (v.why) {
        case reason::too_short:
            return v.length;
        case reason::tally_differs:
            return v.letter;
        default:
            return v.at;
    }
}

// Bytes this process has read so far, from /proc/self/io.
long long bytes_read() {
    long long n = -1;
    if (std::FILE* f = std::fopen("/proc/self/io", "r")) {
        if (std::fscanf(f, "rchar: %lld", &n) != 1) n = -1;
        std::fclose(f);
    }
    return n;
}

// Judges answer as main does, from a file in dir or through a pipe fed by
// another thread while it is read. read, when given, gets the bytes that
// check_answer read.
verdict judge_with(const temp_dir& dir, const std::string& input, const std::string& answer, bool piped, detail d,
                   long long* read = nullptr) {
    EXPECT_TRUE(in.open(dir.write("input", input).c_str()));
    int fds[2] = {-1, -1};
    std::thread feed;
    if (piped) {
        std::signal(SIGPIPE, SIG_IGN);  // the checker may stop reading before the feed ends
        EXPECT_EQ(pipe(fds), 0);
        EXPECT_TRUE(ans.open(("/proc/self/fd/" + std::to_string(fds[0])).c_str()));
        close(fds[0]);
        feed = std::thread([&answer, w = fds[1]] {
            for (std::size_t at = 0; at < answer.size();) {
                const ssize_t put = write(w, answer.data() + at, answer.size() - at);
                if (put <= 0) break;  // the checker stopped reading
                at += static_cast<std::size_t>(put);
            }
            close(w);
        });
    } else {
        EXPECT_TRUE(ans.open(dir.write("answer", answer).c_str()));
    }
    letter_counts c;
    EXPECT_TRUE(read_counts(in, c));
    const answer_token token = read_answer(ans);
    const long long before = bytes_read();
    const verdict v = check_answer(ans, token, c, d);
    if (read != nullptr) *read = bytes_read() - before;
    in.close();
    ans.close();  // ends a feed that is still writing
    if (feed.joinable()) feed.join();
    return v;
}

const std::size_t block = input_file::block;
const std::string long_pal = palindrome_of(3 * block + 11);  // n/2 crosses a block edge
const std::string long_counts = counts_of(long_pal);

std::string put(std::string s, std::size_t at, char c) {
    s[at] = c;
    return s;
}

const std::int64_t n = static_cast<std::int64_t>(long_pal.size());
const std::int64_t b1 = static_cast<std::int64_t>(block);

const std::vector<reason_case> reason_cases = {
    {"palindrome", ab_2_1, "aba", reason::palindrome, 0},
    {"long_palindrome", long_counts, long_pal, reason::palindrome, 0},
    {"pair_at_the_ends", ab_2_1, "abb", reason::pair_differs, 0},
    {"tally", ab_2_1, "bab", reason::tally_differs, 0},
    {"middle_not_a_letter", ab_2_1, "a{a", reason::not_a_letter, 1},
    {"whitespace_makes_it_short", ab_2_1, "a a", reason::too_short, 1},
    {"end_of_file_makes_it_short", ab_2_1, "ab", reason::too_short, 2},
    {"zero_byte_token", ab_2_1, "\0"s, reason::too_short, 1},
    {"impossible", ab_1_1, "ab", reason::not_minus_one, 0},
    {"missing", ab_2_1, " \n", reason::missing, 0},
    {"minus_one_where_a_palindrome_exists", ab_2_1, "-1", reason::minus_one_possible, 0},
    {"minus_one_for_one_letter", counts({{'a', 1}}), "-1\n", reason::minus_one_possible, 0},
    {"minus_one_for_two_letters", counts({{'a', 2}}), "-01 x", reason::minus_one_possible, 0},
    {"minus_eleven_is_not_minus_one", counts({{'a', 3}}), "-11", reason::not_a_letter, 0},
    // One fault in a long answer: both scans name it.
    {"pair_on_a_block_edge", long_counts, with_changed(long_pal, block - 1), reason::pair_differs, b1 - 1},
    {"pair_past_a_block_edge", long_counts, with_changed(long_pal, long_pal.size() - 1 - block),
     reason::pair_differs, b1},
    {"pair_at_the_middle", long_counts, with_changed(long_pal, long_pal.size() / 2 + 1), reason::pair_differs,
     n / 2 - 1},
    {"middle_of_a_long_one", long_counts, put(long_pal, long_pal.size() / 2, '.'), reason::not_a_letter, n / 2},
    {"non_letter_in_the_back_half", long_counts, put(long_pal, long_pal.size() - b1, '\0'), reason::not_a_letter,
     n - b1},
    {"space_in_the_front_half", long_counts, put(long_pal, 2 * block + 7 - block, ' '), reason::too_short, b1 + 7},
    {"space_in_the_back_half", long_counts, put(long_pal, long_pal.size() - 5, '\t'), reason::too_short, n - 5},
    {"file_ends_in_the_last_block", long_counts, long_pal.substr(0, long_pal.size() - 9), reason::too_short, n - 9},
    {"file_ends_in_the_back_half", long_counts, long_pal.substr(0, long_pal.size() - block - 100),
     reason::too_short, n - b1},  // known only to end by the last block
    {"file_ends_in_the_front_half", long_counts, long_pal.substr(0, block + 1), reason::too_short, n - b1},
    {"file_ends_in_the_first_block", long_counts, long_pal.substr(0, 1000), reason::too_short, 1000},
    // Several faults: a file names the outermost pair at fault, a pipe the
    // first it reads, so the inner one of the back half.
    // A space before the token puts the middle just past the first read
    // block: the window's front is read again while the scan's far block,
    // its back, is still wanted.
    {"middle_past_the_first_block", counts_of(palindrome_of(2 * block - 1)),
     " " + with_changed(palindrome_of(2 * block - 1), 5), reason::pair_differs, 5},
    {"long_one_with_a_letter_swapped", counts_of(long_pal.substr(1)), long_pal, reason::pair_differs, 0,
     reason::pair_differs, n / 2 - 1},
    {"outer_non_letter_and_inner_pair", long_counts, put(with_changed(long_pal, block + 5), 2, 'A'),
     reason::not_a_letter, 2},
    {"outer_pair_and_inner_pair", long_counts, with_changed(with_changed(long_pal, block + 3), long_pal.size() - 2),
     reason::pair_differs, 1, reason::pair_differs, b1 + 3},
    {"outer_pair_and_far_non_letter", long_counts, put(with_changed(long_pal, 0), long_pal.size() - block, '\0'),
     reason::pair_differs, 0, reason::not_a_letter, n - b1},
    {"outer_pair_and_inner_space", long_counts, put(with_changed(long_pal, 1), 2 * block + 7, ' '),
     reason::pair_differs, 1, reason::too_short, 2 * b1 + 7},
    // A token end near the fault comes first; one a block away is not read.
    {"space_near_a_non_letter", long_counts, put(put(long_pal, 3, 'Z'), 9, '\n'), reason::too_short, 9},
    {"space_a_block_after_a_non_letter", long_counts, put(put(long_pal, 3, 'Z'), block + 9, '\n'),
     reason::not_a_letter, 3},
};

void PrintTo(const reason_case& c, std::ostream* os) { *os << c.name; }

class reasons : public testing::TestWithParam<reason_case> {};

TEST_P(reasons, files_pipes_and_detail) {
    const reason_case& c = GetParam();
    const temp_dir dir;
    const verdict file = judge_with(dir, c.input, c.answer, false, detail::reason);
    const verdict piped = judge_with(dir, c.input, c.answer, true, detail::reason);
    EXPECT_EQ(file.why, c.why);
    EXPECT_EQ(fact_of(file), c.fact);
    if (c.piped_why != reason::unreadable) {
        EXPECT_EQ(piped.why, c.piped_why);
        EXPECT_EQ(fact_of(piped), c.piped_fact);
    } else {
        EXPECT_EQ(piped.why, file.why);
        EXPECT_EQ(fact_of(piped), fact_of(file));
        EXPECT_EQ(piped.at2, file.at2);
        EXPECT_EQ(piped.first, file.first);
        EXPECT_EQ(piped.second, file.second);
        EXPECT_EQ(piped.exact, file.exact);
        EXPECT_EQ(piped.at_eof, file.at_eof);
        EXPECT_EQ(piped.more, file.more);
        EXPECT_EQ(piped.longer, file.longer);
    }
    for (const bool pipe_it : {false, true}) {
        const verdict quick = judge_with(dir, c.input, c.answer, pipe_it, detail::status_only);
        EXPECT_EQ(quick.accepted(), file.accepted()) << (pipe_it ? "piped" : "file");
    }
}

INSTANTIATE_TEST_SUITE_P(core, reasons, testing::ValuesIn(reason_cases),
                         [](const testing::TestParamInfo<reason_case>& info) { return info.param.name; });

// What a verdict comes to, as judge() maps it.
outcome outcome_of(const verdict& v) {
    return !v.judged() ? outcome::failed : v.accepted() ? outcome::accepted : outcome::rejected;
}

// A reason never changes a verdict: every row of the verdict table comes to
// the same outcome judged with reasons as with the status only, from a file
// and through a pipe, and that is the table's status.
TEST(reasons_outcome, same_as_with_the_status_only) {
    const temp_dir dir;
    for (const verdict_case& c : verdict_cases()) {
        for (const bool piped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (piped ? " piped" : " file"));
            const verdict quick = judge_with(dir, c.input, c.answer, piped, detail::status_only);
            const verdict full = judge_with(dir, c.input, c.answer, piped, detail::reason);
            EXPECT_EQ(outcome_of(full), outcome_of(quick));
            EXPECT_EQ(outcome_of(quick), c.status == 0 ? outcome::accepted : outcome::rejected);
        }
    }
}

// A file and a pipe tell the jury the same of every row of the verdict
// table: each row's answer has one fault at most, so the two scans' orders
// can't tell them apart.
TEST(reasons_facts, a_file_and_a_pipe_tell_the_same) {
    const temp_dir dir;
    for (const verdict_case& c : verdict_cases()) {
        if (c.broken_test) continue;
        const verdict file = judge_with(dir, c.input, c.answer, false, detail::reason);
        const verdict piped = judge_with(dir, c.input, c.answer, true, detail::reason);
        EXPECT_STREQ(explain(piped).text, explain(file).text) << c.name;
    }
}

// Each reason's outcome is its own, not where it stands in the list: every
// value is named here once with the outcome it must come to.
TEST(reasons_outcome, each_reason_states_its_own) {
    const std::pair<reason, outcome> all[] = {
        {reason::palindrome, outcome::accepted},      {reason::minus_one, outcome::accepted},
        {reason::empty_answer, outcome::accepted},    {reason::nothing_examined, outcome::accepted},
        {reason::missing, outcome::rejected},         {reason::not_minus_one, outcome::rejected},
        {reason::minus_one_possible, outcome::rejected}, {reason::too_short, outcome::rejected},
        {reason::not_a_letter, outcome::rejected},    {reason::pair_differs, outcome::rejected},
        {reason::tally_differs, outcome::rejected},   {reason::unexplained, outcome::rejected},
        {reason::unreadable, outcome::failed},
    };
    for (int r = 0; r <= static_cast<int>(reason::unreadable); ++r) {
        verdict v;
        v.why = static_cast<reason>(r);
        int named = 0;
        for (const auto& [why, o] : all) {
            if (why != v.why) continue;
            ++named;
            EXPECT_EQ(outcome_of(v), o) << "reason " << r;
        }
        EXPECT_EQ(named, 1) << "reason " << r;
    }
}

// The facts of a differing pair: both positions and both bytes.
TEST(reasons_facts, pair_names_both_ends) {
    const temp_dir dir;
    const std::string answer = with_changed(long_pal, long_pal.size() - 1 - block);
    for (const bool piped : {false, true}) {
        const verdict v = judge_with(dir, long_counts, answer, piped, detail::reason);
        ASSERT_EQ(v.why, reason::pair_differs) << piped;
        EXPECT_EQ(v.at, b1);
        EXPECT_EQ(v.at2, n - 1 - b1);
        EXPECT_EQ(v.first, static_cast<unsigned char>(long_pal[block]));
        EXPECT_EQ(v.second, static_cast<unsigned char>(answer[long_pal.size() - 1 - block]));
    }
}

// What a token end tells: whether it is known to be the end, whether it is
// the file's end, and whether another token was seen after it; and whether an
// accepted token goes on past the examined letters.
TEST(reasons_facts, token_ends_and_what_follows) {
    struct end_case {
        const char* name;
        std::string input;
        std::string answer;
        reason why;
        bool exact, at_eof, more, longer;
    };
    const std::string acrerca = counts({{'a', 2}, {'c', 2}, {'e', 1}, {'r', 2}});
    const end_case cases[] = {
        {"more_tokens", acrerca, "a c r e r c a", reason::too_short, true, false, true, false},
        {"spaces_only_after", acrerca, "acr    ", reason::too_short, true, false, false, false},
        {"file_end", acrerca, "acr", reason::too_short, true, true, false, false},
        {"space_far_in_the_back_half", long_counts, put(long_pal, long_pal.size() - 5, ' '), reason::too_short,
         false, false, false, false},
        {"file_end_far_in_the_back_half", long_counts, long_pal.substr(0, long_pal.size() - block - 100),
         reason::too_short, false, true, false, false},
        {"token_goes_on", acrerca, "acrercaa", reason::palindrome, false, false, false, true},
        {"token_ends_there", acrerca, "acrerca b", reason::palindrome, false, false, false, false},
        {"long_token_goes_on", long_counts, long_pal + "q", reason::palindrome, false, false, false, true},
    };
    const temp_dir dir;
    for (const end_case& k : cases) {
        for (const bool piped : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (piped ? " piped" : " file"));
            const verdict v = judge_with(dir, k.input, k.answer, piped, detail::reason);
            EXPECT_EQ(v.why, k.why);
            EXPECT_EQ(v.exact, k.exact);
            EXPECT_EQ(v.at_eof, k.at_eof);
            EXPECT_EQ(v.more, k.more);
            EXPECT_EQ(v.longer, k.longer);
        }
    }
}

// A reason reads at most a block at each end of where the scan stopped
// beyond what the scan alone reads: a fault at the outermost pair of a long
// answer must not lead it to read the stretch between.
TEST(reasons_cost, a_block_at_each_end_at_most) {
    const std::string big = palindrome_of(std::size_t{4} << 20 | 1);
    const std::string big_counts = counts_of(big);
    const std::string zeros(big.size(), '\0');
    struct cost_case {
        const char* name;
        const std::string& input;
        std::string answer;
    };
    const cost_case cases[] = {
        {"outermost_pair", big_counts, with_changed(big, 0)},
        {"outermost_pair_and_inner_space", big_counts, put(with_changed(big, 0), big.size() / 2 - 10, ' ')},
        {"zero_bytes", big_counts, zeros},
        {"non_letter_first", big_counts, put(big, 0, '{')},
        {"innermost_pair", big_counts, with_changed(big, big.size() / 2 - 1)},
        {"file_ends_early", big_counts, big.substr(0, big.size() / 3)},
    };
    const temp_dir dir;
    for (const cost_case& k : cases) {
        for (const bool piped : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (piped ? " piped" : " file"));
            long long quick = 0;
            long long full = 0;
            EXPECT_FALSE(judge_with(dir, k.input, k.answer, piped, detail::status_only, &quick).accepted());
            const verdict v = judge_with(dir, k.input, k.answer, piped, detail::reason, &full);
            EXPECT_NE(v.why, reason::unreadable);
            ASSERT_GE(quick, 0) << "no /proc/self/io";
            // Reading /proc/self/io counts too: a few dozen bytes either way.
            EXPECT_LE(full, quick + 2 * static_cast<long long>(block) + 512);
        }
    }
}

}  // namespace
