// SPDX-License-Identifier: MIT
// Verdicts of the real executable: files in a temp dir, exit status checked,
// and nothing may be printed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_files.h"
#include "verdict_table.h"

namespace {

using namespace std::string_literals;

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

INSTANTIATE_TEST_SUITE_P(rules, verdict, testing::ValuesIn(verdict_cases()),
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
