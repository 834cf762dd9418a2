// SPDX-License-Identifier: MIT
// 16_checker_testlib as ejudge runs a checker.

#include <algorithm>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// The test's comment ejudge makes from a checker's output: control bytes
// as spaces, trailing spaces dropped, '"', '&', '<' and '>' as '?', and
// past 128 bytes cut to 120 and "..." (its UTF-8 mode; 64 and 60 without).
std::string ejudge_comment(std::string s) {
    for (char& ch : s) {
        if (static_cast<unsigned char>(ch) < ' ') ch = ' ';
        if (ch == '"' || ch == '&' || ch == '<' || ch == '>') ch = '?';
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s.size() > 128 ? s.substr(0, 120) + "..." : s;
}

// check in out corr, stdin /dev/null, as ejudge runs a checker with
// use_corr = 1. Standard output and error go to one file, kept as the
// checker's output for the jury; the status is read 0 OK, 1 or 5 wrong
// answer, 2 or 4 presentation error, and anything else check failed. For
// OK and wrong answer that file is also the test's comment, which must
// carry the whole line: printable ASCII (a control byte would turn the
// file to base64, a byte past 127 be "fixed" as UTF-8), and short enough
// not to be cut.
reply run_ejudge(const judging& c, const char* program, view v) {
    const temp_dir dir;
    const strings args{place(dir, "input", c.input), place(dir, "output", c.output), place_jury(dir, c, "corr")};
    const strings before = names_in(dir.path());
    const program_result r = run_program(program, args);

    EXPECT_EQ(names_in(dir.path()), before);
    // Both streams share one file: writing to one of them alone keeps its order.
    EXPECT_TRUE(r.out.empty() || r.err.empty()) << "stdout: " << r.out << "stderr: " << r.err;
    const std::string said = r.out + r.err;
    outcome o = outcome::failed;
    if (r.status == 0) o = outcome::accepted;
    if (r.status == 1 || r.status == 5) o = outcome::rejected;
    EXPECT_FALSE(r.status == 2 || r.status == 4) << "a presentation error";
    EXPECT_NE(r.status, 6) << "check failed with no code of its own";
    const std::string line = one_line(said, "the checker's output");
    for (const char ch : line) {
        EXPECT_TRUE(ch >= ' ' && ch < 127) << "not printable ASCII: " << line;
    }
    const std::string word = o == outcome::accepted ? "ok " : o == outcome::rejected ? "wrong answer " : "FAIL ";
    EXPECT_EQ(line.substr(0, word.size()), word) << line;
    const std::string text = line.substr(std::min(word.size(), line.size()));
    if (o != outcome::failed) {
        std::string marked = line;
        std::replace_if(
            marked.begin(), marked.end(), [](char ch) { return ch == '"' || ch == '&' || ch == '<' || ch == '>'; }, '?');
        EXPECT_EQ(ejudge_comment(said), marked) << "the comment loses part of the line";
    }
    return shown(o, v, text);
}

const std::vector<call> ejudge_calls = {
    {"ejudge", [](const judging& c) { return run_ejudge(c, "16_checker_testlib", view::jury); }},
    {"secret tests", [](const judging& c) { return run_ejudge(c, "16_checker_testlib_contestant", view::contestant); }},
};

class ejudge : public testing::TestWithParam<check> {};

TEST_P(ejudge, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, ejudge, testing::ValuesIn(checks(ejudge_calls, {})), check_name);

}  // namespace
