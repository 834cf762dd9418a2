// SPDX-License-Identifier: MIT
// 16_checker_cms as CMS runs a checker.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// checker input correct_output user_output: exit 0 with the score on
// stdout; stderr read as CMS reads it: its first line is the contestant's
// text, and lines that start "ADMIN_MESSAGE:" the admins'. A judge error
// exits 1 with no score and the reason on stderr.
reply run_cms(const judging& c) {
    const temp_dir dir;
    const std::string input = place(dir, "input.txt", c.input);
    const std::string jury = place_jury(dir, c, "correct_output.txt");
    const std::string output = place(dir, "user_output.txt", c.output);
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_cms", {input, jury, output});

    EXPECT_EQ(names_in(dir.path()), before);
    if (r.status != 0) {
        EXPECT_EQ(r.out, "");
        const std::string line = one_line(r.err, "stderr");
        const std::string prefix = "judge error: ";
        EXPECT_EQ(line.substr(0, prefix.size()), prefix);
        return {by_status(r.status, 0, 0, 1), line.substr(std::min(prefix.size(), line.size())), ""};
    }
    const std::string score = one_line(r.out, "stdout");
    EXPECT_TRUE(score == "1.0" || score == "0.0") << score;
    const std::string err = without_cr(r.err);
    const std::size_t first = err.find('\n');
    EXPECT_NE(first, std::string::npos);
    const std::string prefix = "ADMIN_MESSAGE: ";
    const std::string admin = err.substr(first + 1);
    EXPECT_EQ(admin.substr(0, prefix.size()), prefix) << err;
    one_line(admin, "the ADMIN_MESSAGE line");
    return {score == "1.0" ? outcome::accepted : outcome::rejected,
            one_line(admin.substr(std::min(prefix.size(), admin.size())), "the ADMIN_MESSAGE line"),
            err.substr(0, first)};
}

const std::vector<call> cms_calls = {{"cms", run_cms}};

const check cms_own[] = {
    {"short_command_line_fails", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_cms", sound_pair(dir));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(r.out, "");
     }},
};

class cms : public testing::TestWithParam<check> {};

TEST_P(cms, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, cms,
                         testing::ValuesIn(checks(cms_calls, {std::begin(cms_own), std::end(cms_own)})), check_name);

}  // namespace
