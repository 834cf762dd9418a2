// SPDX-License-Identifier: MIT
// 16_checker_syzoj as SYZOJ runs a special judge.

#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// No arguments; input, user_out, answer and code in the working directory.
// Exit 0 with the score on stdout; a judge error exits 1 with no score.
reply run_syzoj(const judging& c, const char* program, view v) {
    const temp_dir dir;
    place(dir, "input", c.input);
    place(dir, "user_out", c.output);
    place_jury(dir, c);
    if (c.jury_file) dir.write("code", "int main() {}\n");
    run_setup setup;
    setup.work_dir = dir.path();
    const strings before = names_in(dir.path());
    const program_result r = run_program(program, {}, setup);

    EXPECT_EQ(names_in(dir.path()), before);
    const std::string message = one_line(r.err, "stderr");
    if (r.status != 0) {
        EXPECT_EQ(r.out, "");
        return shown(by_status(r.status, 0, 0, 1), v, message);
    }
    const std::string score = one_line(r.out, "stdout");
    EXPECT_TRUE(score == "100" || score == "0") << score;
    return shown(score == "100" ? outcome::accepted : outcome::rejected, v, message);
}

const std::vector<call> syzoj_calls = {
    {"syzoj", [](const judging& c) { return run_syzoj(c, "16_checker_syzoj", view::jury); }},
    {"contestant build", [](const judging& c) { return run_syzoj(c, "16_checker_syzoj_contestant", view::contestant); }},
};

class syzoj : public testing::TestWithParam<check> {};

TEST_P(syzoj, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, syzoj, testing::ValuesIn(checks(syzoj_calls, {})), check_name);

}  // namespace
