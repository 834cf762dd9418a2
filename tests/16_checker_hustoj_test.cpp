// SPDX-License-Identifier: MIT
// 16_checker_hustoj as HUSTOJ runs a special judge.

#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// spj in std.out user.out: exit 0 or 1, the message on stderr, where a
// judge error is told by its prefix.
reply run_hustoj(const judging& c) {
    const temp_dir dir;
    const std::string input = place(dir, "data.in", c.input);
    const std::string jury = place_jury(dir, c, "data.out");
    const std::string output = place(dir, "user.out", c.output);
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_hustoj", {input, jury, output});

    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(r.out, "");
    const std::string line = one_line(r.err, "stderr");
    const std::string prefix = "judge error: ";
    if (line.compare(0, prefix.size(), prefix) == 0) {
        EXPECT_EQ(r.status, 1);
        return {outcome::failed, line.substr(prefix.size()), ""};
    }
    return {by_status(r.status, 0, 1, 1), line, ""};  // 1 with no prefix is a wrong answer
}

const std::vector<call> hustoj_calls = {{"hustoj", run_hustoj}};

const check hustoj_own[] = {
    {"short_command_line_is_a_judge_error", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_hustoj", sound_pair(dir));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 13), "judge error: ");
     }},
};

class hustoj : public testing::TestWithParam<check> {};

TEST_P(hustoj, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, hustoj,
                         testing::ValuesIn(checks(hustoj_calls, {std::begin(hustoj_own), std::end(hustoj_own)})),
                         check_name);

}  // namespace
