// The reason a verdict gives, in-process: the same reason and facts whether
// the answer is a regular file or a pipe, and the same status with or
// without a reason. Long answers put the faults on read-block edges and far
// apart, where the reported fault is not the first one a scan meets.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "answer_check.h"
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

// Judges answer as main does, from a file in dir or through a pipe fed by
// another thread while it is read.
verdict judge_with(const temp_dir& dir, const std::string& input, const std::string& answer, bool piped, detail d) {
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
    const verdict v = check_answer(ans, read_answer(ans), c, d);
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
    // Long answers: the outermost pair is reported, not the first one read.
    {"outer_non_letter_and_inner_pair", long_counts, put(with_changed(long_pal, block + 5), 2, 'A'), reason::not_a_letter, 2},
    {"outer_pair_beyond_first_block", long_counts, with_changed(with_changed(long_pal, block + 3), long_pal.size() - 2),
     reason::pair_differs, 1},
    {"pair_on_a_block_edge", long_counts, with_changed(long_pal, block - 1), reason::pair_differs,
     static_cast<std::int64_t>(block - 1)},
    {"pair_past_a_block_edge", long_counts, with_changed(long_pal, long_pal.size() - 1 - block),
     reason::pair_differs, static_cast<std::int64_t>(block)},
    {"pair_at_the_middle", long_counts, with_changed(long_pal, long_pal.size() / 2 + 1), reason::pair_differs,
     static_cast<std::int64_t>(long_pal.size() / 2 - 1)},
    // A non-letter anywhere comes before a differing pair, and a short token before both.
    {"far_non_letter_before_outer_pair", long_counts, put(with_changed(long_pal, 0), long_pal.size() - block, '\0'),
     reason::not_a_letter, static_cast<std::int64_t>(long_pal.size() - block)},
    {"inner_space_before_outer_pair", long_counts, put(with_changed(long_pal, 1), 2 * block + 7, ' '), reason::too_short,
     static_cast<std::int64_t>(2 * block + 7)},
    {"space_after_a_non_letter", long_counts, put(put(long_pal, 3, 'Z'), block + 9, '\n'), reason::too_short,
     static_cast<std::int64_t>(block + 9)},
    {"space_in_the_back_half", long_counts, put(long_pal, long_pal.size() - 5, '\t'), reason::too_short,
     static_cast<std::int64_t>(long_pal.size() - 5)},
    {"file_ends_in_the_back_half", long_counts, long_pal.substr(0, long_pal.size() - block), reason::too_short,
     static_cast<std::int64_t>(long_pal.size() - block)},
    {"file_ends_in_the_front_half", long_counts, long_pal.substr(0, block + 1), reason::too_short,
     static_cast<std::int64_t>(block + 1)},
    {"middle_of_a_long_one", long_counts, put(long_pal, long_pal.size() / 2, '.'), reason::not_a_letter,
     static_cast<std::int64_t>(long_pal.size() / 2)},
    {"long_one_with_a_letter_swapped", counts_of(long_pal.substr(1)), long_pal, reason::pair_differs, 0},
};

void PrintTo(const reason_case& c, std::ostream* os) { *os << c.name; }

class reasons : public testing::TestWithParam<reason_case> {};

TEST_P(reasons, agree_across_files_pipes_and_detail) {
    const reason_case& c = GetParam();
    const temp_dir dir;
    const verdict file = judge_with(dir, c.input, c.answer, false, detail::reason);
    const verdict piped = judge_with(dir, c.input, c.answer, true, detail::reason);
    EXPECT_EQ(file.why, c.why);
    EXPECT_EQ(fact_of(file), c.fact);
    EXPECT_EQ(piped.why, file.why);
    EXPECT_EQ(fact_of(piped), fact_of(file));
    EXPECT_EQ(piped.at2, file.at2);
    EXPECT_EQ(piped.first, file.first);
    EXPECT_EQ(piped.second, file.second);
    for (const bool pipe_it : {false, true}) {
        const verdict quick = judge_with(dir, c.input, c.answer, pipe_it, detail::status_only);
        EXPECT_EQ(quick.accepted(), file.accepted()) << (pipe_it ? "piped" : "file");
    }
}

INSTANTIATE_TEST_SUITE_P(core, reasons, testing::ValuesIn(reason_cases),
                         [](const testing::TestParamInfo<reason_case>& info) { return info.param.name; });

// The facts of a differing pair: both positions and both bytes.
TEST(reasons_facts, pair_names_both_ends) {
    const temp_dir dir;
    const std::string answer = with_changed(long_pal, long_pal.size() - 1 - block);
    const verdict v = judge_with(dir, long_counts, answer, true, detail::reason);
    ASSERT_EQ(v.why, reason::pair_differs);
    EXPECT_EQ(v.at, static_cast<std::int64_t>(block));
    EXPECT_EQ(v.at2, static_cast<std::int64_t>(long_pal.size() - 1 - block));
    EXPECT_EQ(v.first, static_cast<unsigned char>(long_pal[block]));
    EXPECT_EQ(v.second, static_cast<unsigned char>(answer[long_pal.size() - 1 - block]));
}

}  // namespace
