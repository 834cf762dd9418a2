// SPDX-License-Identifier: MIT
// 16_checker_lemon as Lemon runs a special judge.

#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// spj in out ans FULL_SCORE score_file message_file: exit 0 with both files
// written; a judge error exits 1, writes neither and says why on stderr.
reply run_lemon(const judging& c) {
    const temp_dir dir;
    // The score and message paths are only named here, not created, so a file found there after
    // the run was written by the checker.
    const std::string score = dir.path() + "/score";
    const std::string message = dir.path() + "/message";
    const strings args{place(dir, "input", c.input), place(dir, "output", c.output), place_jury(dir, c), "10", score,
                       message};
    // Taken after the three inputs are placed and before the run, so any difference later is the
    // checker's doing.
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_lemon", args);

    EXPECT_EQ(r.out, "");
    if (r.status != 0) {
        EXPECT_EQ(names_in(dir.path()), before);
        // The status is non-zero here, so of the three codes only the last, 1, can still match.
        return {by_status(r.status, 0, 0, 1), one_line(r.err, "stderr"), ""};
    }
    EXPECT_EQ(names_in(dir.path()), with(before, {"message", "score"}));
    EXPECT_EQ(r.err, "");
    const std::string points = one_line(read_file(score), "the score file");
    // Both verdicts exit 0, so the score file alone tells them apart: with a full score of 10,
    // "10" is accepted. Other text fails this expectation, yet the function goes on and returns
    // rejected.
    EXPECT_TRUE(points == "10" || points == "0") << points;
    return {points == "10" ? outcome::accepted : outcome::rejected, one_line(read_file(message), "the message file"),
            ""};
}

const std::vector<call> lemon_calls = {{"lemon", run_lemon}};

// spj in out ans FULL_SCORE score message, for the test a 2, b 1.
program_result run_lemon_scored(const temp_dir& dir, const std::string& answer, const std::string& full) {
    // Writes just the input and output; the answer, score and message are bare paths, which lets
    // callers compare the folder with just_the_pair after a failed run.
    const strings args{dir.write("input", ab_2_1), dir.write("output", answer), dir.path() + "/answer",
                       full, dir.path() + "/score", dir.path() + "/message"};
    return run_program("16_checker_lemon", args);
}

const check lemon_own[] = {
    {"full_score_is_given_back", [] {
         // From 0 to 2^31-1, the largest the usage allows.
         for (const char* full : {"7", "0", "2147483647"}) {
             // Both runs share this folder, so the second must replace the first one's score: "7"
             // for "aba", then "0" for "abb", which has one a and two b.
             const temp_dir dir;
             EXPECT_EQ(run_lemon_scored(dir, "aba", full).status, 0) << full;
             EXPECT_EQ(one_line(read_file(dir.path() + "/score"), "the score file"), full);
             EXPECT_EQ(run_lemon_scored(dir, "abb", full).status, 0) << full;
             EXPECT_EQ(one_line(read_file(dir.path() + "/score"), "the score file"), "0");
         }
     }},
    {"bad_full_score_fails", [] {
         // The answer "aba" is right, so only the full score can cause the failure. "10x" starts
         // with a valid number, and "2147483648" is one above the largest allowed.
         for (const char* full : {"ten", "-5", "10x", "", "99999999999", "2147483648"}) {
             const temp_dir dir;
             EXPECT_EQ(run_lemon_scored(dir, "aba", full).status, 1) << full;
             EXPECT_EQ(names_in(dir.path()), just_the_pair) << full;
         }
     }},
    {"short_command_line_fails", [] {
         const temp_dir dir;
         // The list ends at the score path, with no message path; even so, no score file may
         // appear.
         const program_result r =
             run_program("16_checker_lemon", sound_pair(dir, {dir.path() + "/answer", "10", dir.path() + "/score"}));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(names_in(dir.path()), just_the_pair);
     }},
};

class lemon : public testing::TestWithParam<check> {};

TEST_P(lemon, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, lemon,
                         testing::ValuesIn(checks(lemon_calls, {std::begin(lemon_own), std::end(lemon_own)})),
                         check_name);

}  // namespace
