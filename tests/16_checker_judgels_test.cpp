// SPDX-License-Identifier: MIT
// 16_checker_judgels as Judgels runs a custom scorer.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// ./scorer INPUT JURY_OUTPUT CONTESTANT_OUTPUT, as Judgels' CustomScorer
// runs it: bare names in its sandbox's folder, standard output to a file,
// standard input left alone (here a file whose offset shows whether it was
// read). A non-zero exit is a ScoringException, the whole grading an
// Internal Error. Standard output is read as TestCaseVerdictParser reads
// it, split at "\n": the first line exactly AC or WA, the second, the
// feedback, shown to the contestant. A Windows build's "\r\n" is taken as
// "\n", since Judgels runs the scorer on Linux alone.
reply run_judgels(const judging& c) {
    const temp_dir dir;
    place(dir, "1_1.in", c.input);
    place_jury(dir, c, "1_1.out");
    place(dir, "_evaluation.out", c.output);
    const std::string unread = dir.write("stdin", "zz\n");
    const int fd = open(unread.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    run_setup setup;
    setup.work_dir = dir.path();
    setup.stdin_fd = fd;
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_judgels", {"1_1.in", "1_1.out", "_evaluation.out"}, setup);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0) << "standard input was read";
    close(fd);

    EXPECT_EQ(names_in(dir.path()), before);
    if (r.status != 0) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        const std::string line = one_line(r.err, "stderr");
        const std::string prefix = "judge error: ";
        EXPECT_EQ(line.substr(0, prefix.size()), prefix);
        return {outcome::failed, line.substr(std::min(prefix.size(), line.size())), ""};
    }
    EXPECT_EQ(r.err, "");
    const char* suffix = std::getenv("CHECKER_EXE_SUFFIX");
    std::string out = r.out;
    if (suffix != nullptr && *suffix != '\0') {
        for (std::size_t at; (at = out.find("\r\n")) != std::string::npos;) out.erase(at, 1);
    }
    const strings lines = java_split(out, "\n");
    EXPECT_EQ(lines.size(), 2u) << out;
    if (lines.size() != 2) return {outcome::failed, "", ""};
    EXPECT_EQ(out, lines[0] + "\n" + lines[1] + "\n");
    EXPECT_LE(lines[1].size(), max_judge_line) << lines[1];
    EXPECT_TRUE(lines[0] == "AC" || lines[0] == "WA") << "Unknown verdict: " << out;
    return {lines[0] == "AC" ? outcome::accepted : outcome::rejected, "", lines[1]};
}

const std::vector<call> judgels_calls = {{"judgels", run_judgels}};

const check judgels_own[] = {
    {"short_command_line_is_a_judge_error", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_judgels", sound_pair(dir));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 19), "judge error: usage:");
     }},
    {"a_pipe_on_standard_input_is_left_unread", [] {
         // Judgels leaves standard input as it is: a scorer that read it
         // would take the feed for the answer, or wait for its end.
         const temp_dir dir;
         const std::string feed(200000, 'z');
         run_setup setup;
         setup.piped_input = &feed;
         const program_result r = run_program(
             "16_checker_judgels", {dir.write("input", ab_2_1), dir.path() + "/answer", dir.write("output", "aba")},
             setup);
         EXPECT_EQ(r.status, 0);
         EXPECT_EQ(r.out.substr(0, 2), "AC");
         EXPECT_TRUE(r.feed_cut) << "the feed was read to its end";
     }},
};

class judgels : public testing::TestWithParam<check> {};

TEST_P(judgels, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, judgels,
                         testing::ValuesIn(checks(judgels_calls, {std::begin(judgels_own), std::end(judgels_own)})),
                         check_name);

}  // namespace
