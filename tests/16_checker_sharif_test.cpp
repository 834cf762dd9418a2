// SPDX-License-Identifier: MIT
// 16_checker_sharif as Sharif Judge runs a tester.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

const std::string status_line = "judge error: tell the staff\n";

// tester inputN.txt outputN.txt out, in the submission's jail: exit 0 is
// ACCEPT, any other WRONG; standard output, which becomes the submission's
// status, is empty for a verdict and the one fixed line for a judge error.
// The jury's text is stderr's line, which nobody at the judge reads.
reply run_sharif(const judging& c) {
    const temp_dir dir;
    const std::string input = place(dir, "input1.txt", c.input);
    const std::string jury = place_jury(dir, c, "output1.txt");
    const std::string output = place(dir, "out", c.output);
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_sharif", {input, jury, output});

    EXPECT_EQ(names_in(dir.path()), before);
    const std::string line = one_line(r.err, "stderr");
    const std::string prefix = "judge error: ";
    if (r.out != "") {
        EXPECT_EQ(without_cr(r.out), status_line);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
        return {outcome::failed, line.substr(std::min(prefix.size(), line.size())), ""};
    }
    EXPECT_NE(line.compare(0, prefix.size(), prefix), 0) << "a judge error with nothing on stdout: " << line;
    return {r.status == 0 ? outcome::accepted : outcome::rejected, line, ""};
}

const std::vector<call> sharif_calls = {{"sharif", run_sharif}};

const check sharif_own[] = {
    {"short_command_line_is_a_judge_error", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_sharif", sound_pair(dir));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(without_cr(r.out), status_line);
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 19), "judge error: usage:");
     }},
};

class sharif : public testing::TestWithParam<check> {};

TEST_P(sharif, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, sharif,
                         testing::ValuesIn(checks(sharif_calls, {std::begin(sharif_own), std::end(sharif_own)})),
                         check_name);

}  // namespace
