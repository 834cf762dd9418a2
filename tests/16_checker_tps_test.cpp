// SPDX-License-Identifier: MIT
// 16_checker_tps as TPS runs a checker, and as CMS runs the same file after
// `tps export CMS`.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// The lines of s, split at "\n" as sed and Python's readline split them.
strings lines_of(const std::string& s) {
    strings lines;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find('\n', from)) != std::string::npos; from = at + 1) {
        lines.push_back(s.substr(from, at - from));
    }
    if (from < s.size()) lines.push_back(s.substr(from));
    return lines;
}

struct run {
    program_result r;
    strings out;  // stdout's lines
    strings err;  // stderr's, \r\n taken as \n
};

// checker INPUT JUDGE_ANSWER SOL_STDOUT, TPS's order (check_test.sh), its
// output captured whole.
run run_tps_checker(const judging& c) {
    const temp_dir dir;
    const std::string input = place(dir, "input", c.input);
    const std::string answer = place_jury(dir, c, "judge_answer");
    const std::string output = place(dir, "sol_stdout", c.output);
    const strings before = names_in(dir.path());
    run x{run_program("16_checker_tps", {input, answer, output}), {}, {}};
    EXPECT_EQ(names_in(dir.path()), before);
    x.out = lines_of(without_cr(x.r.out));
    x.err = lines_of(without_cr(x.r.err));
    return x;
}

// A non-zero exit: TPS's "Judge Failure" and CMS's failed evaluation, the
// one line on stderr saying why and nothing on stdout.
reply judge_failure(const run& x) {
    EXPECT_EQ(x.r.status, 1);
    EXPECT_EQ(x.r.out, "");
    const std::string line = one_line(x.r.err, "stderr");
    const std::string prefix = "judge error: ";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
    return {outcome::failed, line.substr(std::min(prefix.size(), line.size())), ""};
}

// TPS (checker_result.sh): the score is stdout's line 1, the verdict
// stderr's line 1 mapped to Correct or Wrong Answer (any other text stays
// the verdict as it is), the reason stderr's line 2. invoke.py counts a
// correct solution only as verdict Correct with score 1: held here for
// every accepted row, and Wrong Answer with score 0 for every rejected one.
reply run_tps(const judging& c) {
    const run x = run_tps_checker(c);
    if (x.r.status != 0) return judge_failure(x);
    EXPECT_EQ(x.out.size(), 1u) << x.r.out;
    EXPECT_EQ(x.err.size(), 3u) << x.r.err;
    if (x.out.size() != 1 || x.err.size() < 2) return {outcome::failed, "", ""};
    const std::string& verdict = x.err[0];
    const bool correct = verdict == "Correct" || verdict == "Accepted" || verdict == "Output is correct";
    const bool wrong = verdict == "Wrong Answer" || verdict == "Output isn't correct" ||
                       verdict == "Output is not correct";
    EXPECT_TRUE(correct || wrong) << "verdict kept as it is: " << verdict;
    EXPECT_EQ(x.out[0], correct ? "1" : "0");
    EXPECT_LE(x.err[1].size(), max_judge_line);
    return {correct ? outcome::accepted : outcome::rejected, x.err[1], ""};
}

// CMS (trusted.py, extract_outcome_and_text): stdout's first line a float,
// stderr's first line the contestant's text (here TPS's verdict line,
// which says no more than the score), later lines starting ADMIN_MESSAGE:
// the admins' text. Every line free of control bytes and U+007F..U+00BF.
reply run_cms_export(const judging& c) {
    const run x = run_tps_checker(c);
    if (x.r.status != 0) return judge_failure(x);
    // CMS reads the files as text: a Windows build's \r\n is a line end there.
    for (const char ch : without_cr(x.r.err)) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << x.r.err;
    EXPECT_FALSE(x.err.empty());
    if (x.err.empty() || x.out.empty()) return {outcome::failed, "", ""};
    const bool full = x.out[0] == "1";
    EXPECT_TRUE(full || x.out[0] == "0") << x.out[0];
    EXPECT_EQ(x.err[0], full ? "Output is correct" : "Output isn't correct");
    const std::string prefix = "ADMIN_MESSAGE:";
    strings admin;
    for (std::size_t i = 1; i < x.err.size(); ++i) {
        if (x.err[i].rfind(prefix, 0) == 0) admin.push_back(x.err[i].substr(prefix.size()));
    }
    EXPECT_EQ(admin.size(), 1u) << x.r.err;
    if (admin.size() != 1) return {outcome::failed, "", ""};
    std::string text = admin[0];
    text.erase(0, text.find_first_not_of(' '));
    return {full ? outcome::accepted : outcome::rejected, text, ""};
}

const std::vector<call> tps_calls = {{"tps", run_tps}, {"cms_export", run_cms_export}};

const check tps_own[] = {
    {"short_command_line_fails", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_tps", sound_pair(dir));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 20), "usage: checker INPUT");
     }},
};

class tps : public testing::TestWithParam<check> {};

TEST_P(tps, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, tps,
                         testing::ValuesIn(checks(tps_calls, {std::begin(tps_own), std::end(tps_own)})), check_name);

}  // namespace
