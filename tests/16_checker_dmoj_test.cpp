// SPDX-License-Identifier: MIT
// 16_checker_dmoj as DMOJ runs a testlib checker.

#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// chk in out ans: DMOJ's testlib module reads the exit status (0, 1, or 3
// for an internal error) and shows standard output as the feedback.
reply run_dmoj(const judging& c) {
    const temp_dir dir;
    const strings args{place(dir, "input", c.input), place(dir, "output", c.output), place_jury(dir, c)};
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_dmoj", args);

    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(r.err, "");
    const outcome o = by_status(r.status, 0, 1, 3);
    EXPECT_EQ(r.out.find('\n'), std::string::npos) << r.out;
    EXPECT_LE(r.out.size(), max_judge_line) << r.out;
    return o == outcome::failed ? reply{o, r.out, ""} : reply{o, "", r.out};
}

const std::vector<call> dmoj_calls = {{"dmoj", run_dmoj}};

const check dmoj_own[] = {
    {"short_command_line_is_an_internal_error", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_dmoj", sound_pair(dir));
         EXPECT_EQ(r.status, 3);
         EXPECT_EQ(r.out.substr(0, 6), "usage:");
     }},
};

class dmoj : public testing::TestWithParam<check> {};

TEST_P(dmoj, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, dmoj,
                         testing::ValuesIn(checks(dmoj_calls, {std::begin(dmoj_own), std::end(dmoj_own)})), check_name);

}  // namespace
