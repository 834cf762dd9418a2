// SPDX-License-Identifier: MIT
// 16_checker_testlib as HOJ runs a special judge.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// The message HOJ keeps from a line that starts with word: the piece after
// it up to the next time it occurs (HOJ splits the line at every one), the
// line's newline dropped.
std::string hoj_message(const std::string& line, const std::string& word) {
    const strings pieces = java_split(line, word);
    EXPECT_GE(pieces.size(), 2u) << "HOJ's parser fails on: " << line;
    if (pieces.size() < 2) return "";
    std::string message = pieces[1];
    if (!message.empty() && message.back() == '\n') message.pop_back();
    if (!message.empty() && message.back() == '\r') message.pop_back();
    return message;
}

// spj IN USER_OUTPUT ANS, as HOJ's SpecialJudge runs the special judge: in
// its working folder, the files named after the problem, standard input
// empty. Exit 0 is accepted with standard error as the message; its own
// codes 99-103 are taken as they are; any other exit reads the first 1,024
// characters of standard error by prefix (AbstractJudge.parseTestLibErr):
// "ok " accepted, "wrong answer " and "wrong output format " wrong answer,
// "partially correct " and "points " partly, "FAIL " or anything else
// System Error, as is an exit with nothing on standard error.
reply run_hoj(const judging& c, const char* program, view v) {
    const temp_dir dir;
    place(dir, "1000_input", c.input);
    place(dir, "1000_user_output", c.output);
    place_jury(dir, c, "1000_output");
    run_setup setup;
    setup.work_dir = dir.path();
    const strings before = names_in(dir.path());
    const program_result r =
        run_program(program, {dir.path() + "/1000_input", dir.path() + "/1000_user_output", dir.path() + "/1000_output"},
                    setup);

    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.status < 99 || r.status > 103) << "HOJ's own code " << r.status;
    EXPECT_FALSE(r.err.empty()) << "no message: HOJ's System Error with nothing said";
    const std::string line = one_line(r.err, "stderr");
    if (r.status == 0) {
        EXPECT_EQ(line.substr(0, 3), "ok ") << line;
        return shown(outcome::accepted, v, line.substr(std::min<std::size_t>(3, line.size())));
    }
    const std::string shown_err = r.err.substr(0, 1024);
    for (const char* partly : {"wrong output format ", "partially correct ", "points "}) {
        EXPECT_NE(shown_err.compare(0, std::strlen(partly), partly), 0) << shown_err;
    }
    if (shown_err.compare(0, 3, "ok ") == 0) return shown(outcome::accepted, v, hoj_message(shown_err, "ok "));
    if (shown_err.compare(0, 13, "wrong answer ") == 0) {
        return shown(outcome::rejected, v, hoj_message(shown_err, "wrong answer "));
    }
    EXPECT_EQ(shown_err.compare(0, 5, "FAIL "), 0) << "System Error without a FAIL line: " << shown_err;
    return shown(outcome::failed, v, hoj_message(shown_err, "FAIL "));
}

const std::vector<call> hoj_calls = {
    {"hoj", [](const judging& c) { return run_hoj(c, "16_checker_testlib", view::jury); }},
    {"secret tests", [](const judging& c) { return run_hoj(c, "16_checker_testlib_contestant", view::contestant); }},
};

class hoj : public testing::TestWithParam<check> {};

TEST_P(hoj, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, hoj, testing::ValuesIn(checks(hoj_calls, {})), check_name);

}  // namespace
