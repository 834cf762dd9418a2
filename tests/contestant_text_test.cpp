// SPDX-License-Identifier: MIT
// What a contestant reads tells nothing of the hidden test beyond the
// verdict: for one answer, any two sound tests that give it the same
// verdict give it the same text, on every channel a judge shows a
// contestant. Each channel's program is run on a table of sound tests and
// answers, and its texts are grouped by answer and verdict.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "test_files.h"

using namespace std::string_literals;

namespace {

// What one run shows a contestant: the verdict as the judge reads it and
// the text beside it.
struct shown {
    std::string verdict;
    std::string text;
};

// The line s starts with, without its "\r\n" or "\n".
std::string first_line(const std::string& s) {
    std::string line = s.substr(0, s.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// check input output answer [result [-appes]]: the verdict is the exit
// status, the text stderr's line, or the result file when there is one.
shown testlib(const std::string& input, const std::string& answer, int extra) {
    const temp_dir dir;
    std::vector<std::string> args{dir.write("input", input), dir.write("output", answer), dir.write("answer", "zz\n")};
    const std::string result = dir.path() + "/result";
    if (extra > 0) args.push_back(result);
    if (extra > 1) args.push_back("-appes");
    const program_result r = run_program("16_checker_testlib_contestant", args);
    return {std::to_string(r.status), extra > 0 ? read_file(result) : first_line(r.err)};
}

// validator input answer feedback_dir < output: the verdict is the exit
// status; the team reads teammessage.txt, and in the _contestant build
// judgemessage.txt too, which some judges show a team that has no other.
shown kattis(const std::string& input, const std::string& answer, const char* program, bool piped,
             const char* file) {
    const temp_dir dir;
    const std::string feedback = dir.path() + "/feedback";
    std::filesystem::create_directory(feedback);
    run_setup setup;
    const std::string output = dir.write("output", answer);
    if (piped) setup.piped_input = &answer;
    else setup.stdin_path = output;
    const program_result r =
        run_program(program, {dir.write("input", input), dir.write("answer", "zz\n"), feedback}, setup);
    return {std::to_string(r.status), read_file(feedback + "/" + file)};
}

// No arguments, the files in the working directory; the verdict is the
// score on stdout, the text stderr's line.
shown syzoj(const std::string& input, const std::string& answer) {
    const temp_dir dir;
    dir.write("input", input);
    dir.write("user_out", answer);
    dir.write("answer", "zz\n");
    dir.write("code", "int main() {}\n");
    run_setup setup;
    setup.work_dir = dir.path();
    const program_result r = run_program("16_checker_syzoj_contestant", {}, setup);
    return {std::to_string(r.status) + " " + r.out, first_line(r.err)};
}

// checker input correct_output user_output: the score on stdout; CMS shows
// the contestant stderr's first line.
shown cms(const std::string& input, const std::string& answer) {
    const temp_dir dir;
    const program_result r = run_program(
        "16_checker_cms", {dir.write("input.txt", input), dir.write("correct.txt", "zz\n"), dir.write("user.txt", answer)});
    return {std::to_string(r.status) + " " + r.out, first_line(r.err)};
}

// chk input output answer: the exit status; standard output is the feedback.
shown dmoj(const std::string& input, const std::string& answer) {
    const temp_dir dir;
    const program_result r = run_program(
        "16_checker_dmoj", {dir.write("input", input), dir.write("output", answer), dir.write("answer", "zz\n")});
    return {std::to_string(r.status), r.out};
}

// scorer input jury_output contestant_output: AC or WA on stdout's first
// line, the feedback on its second.
shown judgels(const std::string& input, const std::string& answer) {
    const temp_dir dir;
    run_setup setup;
    setup.work_dir = dir.path();
    dir.write("1.in", input);
    dir.write("1.out", "zz\n");
    dir.write("contestant.out", answer);
    const program_result r = run_program("16_checker_judgels", {"1.in", "1.out", "contestant.out"}, setup);
    const std::size_t nl = r.out.find('\n');
    const std::string rest = nl == std::string::npos ? "" : r.out.substr(nl + 1);
    return {std::to_string(r.status) + " " + first_line(r.out), first_line(rest)};
}

// corrector PROBLEM OBTAINED, the test laid out as Mooshak lays it: the
// exit code; stderr becomes the observations, which the student's feedback
// may show.
shown mooshak(const std::string& input, const std::string& answer) {
    const temp_dir dir;
    std::filesystem::create_directories(dir.path() + "/problem/tests/T1");
    std::filesystem::create_directory(dir.path() + "/submission");
    dir.write("problem/tests/T1/.data.tcl", "set input in.txt\nset output {}\n");
    dir.write("problem/tests/T1/in.txt", input);
    run_setup setup;
    setup.work_dir = dir.path() + "/submission";
    const program_result r = run_program(
        "16_checker_mooshak", {dir.path() + "/problem", dir.write("submission/.T1.obtained", answer)}, setup);
    return {std::to_string(r.status), first_line(r.err)};
}

// tester input jury_output output: the exit status; standard output, the
// submission's status, shown to the student.
shown sharif(const std::string& input, const std::string& answer) {
    const temp_dir dir;
    const program_result r = run_program("16_checker_sharif", {dir.write("input1.txt", input),
                                                                dir.write("output1.txt", "zz\n"), dir.write("out", answer)});
    return {std::to_string(r.status), r.out};
}

// prog META, as TIOJ runs a new-style special judge: the JSON line, whose
// message the submitter reads.
shown tioj(const std::string& input, const std::string& answer) {
    const temp_dir dir;
    run_setup setup;
    setup.work_dir = dir.path();
    const std::string meta = "{\"input_file\": \"" + dir.write("in", input) + "\", \"answer_file\": \"" +
                             dir.path() + "/ans\", \"user_output_file\": \"" + dir.write("out", answer) + "\"}";
    const program_result r = run_program("16_checker_tioj", {dir.write("meta", meta)}, setup);
    const std::string line = first_line(r.out);
    const std::size_t verdict = line.find("\"verdict\": \"");
    const std::string word = verdict == std::string::npos ? "" : line.substr(verdict + 12, 2);
    return {std::to_string(r.status) + " " + word, line};
}

// checker INPUT JUDGE_ANSWER SOL_STDOUT, as TPS runs it: CMS, after the
// export, shows contestants stderr's first line.
shown tps(const std::string& input, const std::string& answer) {
    const temp_dir dir;
    const program_result r =
        run_program("16_checker_tps", {dir.write("in", input), dir.write("ans", "zz\n"), dir.write("out", answer)});
    return {std::to_string(r.status) + " " + first_line(r.out), first_line(r.err)};
}

struct channel {
    const char* name;
    std::function<shown(const std::string&, const std::string&)> run;
};
void PrintTo(const channel& c, std::ostream* os) { *os << c.name; }

const channel channels[] = {
    {"testlib_stderr", [](const std::string& i, const std::string& a) { return testlib(i, a, 0); }},
    {"testlib_result_file", [](const std::string& i, const std::string& a) { return testlib(i, a, 1); }},
    {"testlib_appes", [](const std::string& i, const std::string& a) { return testlib(i, a, 2); }},
    {"syzoj_stderr", syzoj},
    {"kattis_teammessage",
     [](const std::string& i, const std::string& a) {
         return kattis(i, a, "16_checker_kattis", false, "teammessage.txt");
     }},
    {"kattis_teammessage_piped",
     [](const std::string& i, const std::string& a) {
         return kattis(i, a, "16_checker_kattis", true, "teammessage.txt");
     }},
    {"kattis_contestant_teammessage",
     [](const std::string& i, const std::string& a) {
         return kattis(i, a, "16_checker_kattis_contestant", false, "teammessage.txt");
     }},
    {"kattis_contestant_judgemessage",
     [](const std::string& i, const std::string& a) {
         return kattis(i, a, "16_checker_kattis_contestant", true, "judgemessage.txt");
     }},
    {"cms_first_line", cms},
    {"dmoj_feedback", dmoj},
    {"judgels_feedback", judgels},
    {"mooshak_observations", mooshak},
    {"sharif_status", sharif},
    {"tioj_message", tioj},
    {"tps_first_line", tps},
};

// Sound tests: no palindrome, an empty one, palindromes short and long, of
// even and odd length, whose mirror pairs and lengths differ.
const std::vector<std::pair<std::string, std::string>>& tests() {
    static const std::vector<std::pair<std::string, std::string>> all = {
        {"nothing", counts({})},
        {"a1", counts({{'a', 1}})},
        {"a2", counts({{'a', 2}})},
        {"a2b1", counts({{'a', 2}, {'b', 1}})},
        {"a4b1", counts({{'a', 4}, {'b', 1}})},
        {"a6b1", counts({{'a', 6}, {'b', 1}})},
        {"a1b2", counts({{'a', 1}, {'b', 2}})},
        {"a2b2", counts({{'a', 2}, {'b', 2}})},
        {"a2c2e1r2", counts({{'a', 2}, {'c', 2}, {'e', 1}, {'r', 2}})},
        {"y2z1", counts({{'y', 2}, {'z', 1}})},
        {"a70", counts({{'a', 70}})},
        {"a100000", counts({{'a', 100000}})},
        {"a1b1", counts({{'a', 1}, {'b', 1}})},
        {"a1b1c1", counts({{'a', 1}, {'b', 1}, {'c', 1}})},
        {"a3b3", counts({{'a', 3}, {'b', 3}})},
    };
    return all;
}

// Answers that meet each rule and each fault: no token, -1 in several
// spellings, other numbers, palindromes right and wrong, tokens cut short
// by whitespace or the end of the file, bytes that are no letter, and
// tokens that run past what a contestant's text may quote.
const std::vector<std::string>& answers() {
    static const std::vector<std::string> all = {
        "", " \n", "-1", "-1\n", "-01", "-1x", "5", "-2", "+1abc", "aba", "aba\n", "abaaaxyz", "ab", "a a", "a{a",
        "AA", "bab", "abba", "yzy\n", "acrercaa", "\0"s, "a\0a"s, std::string(70, 'a'), std::string(64, 'a') + " a",
        std::string(63, 'a') + "B", "-" + std::string(70, '0') + "1", std::string(40, 'b') + "\t" + "aba",
    };
    return all;
}

std::string shown_bytes(const std::string& s) {
    std::string out;
    for (const char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7f && b != '\\') out += ch;
        else out += "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15];
    }
    return out;
}

class contestant_text : public testing::TestWithParam<channel> {};

TEST_P(contestant_text, same_for_every_test_with_the_same_verdict) {
    const channel& ch = GetParam();
    // For each answer and verdict, the texts seen and one test that showed each.
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> groups;
    std::set<std::pair<std::string, std::string>> shared;
    for (const std::string& answer : answers()) {
        for (const auto& test : tests()) {
            const shown s = ch.run(test.second, answer);
            auto& texts = groups[{answer, s.verdict}];
            if (!texts.empty()) shared.insert({answer, s.verdict});
            texts.emplace(s.text, test.first);
        }
    }
    int broken = 0;
    for (const auto& g : groups) {
        if (g.second.size() < 2) continue;
        ++broken;
        std::string seen;
        for (const auto& t : g.second) seen += "\n  " + t.second + ": " + shown_bytes(t.first);
        ADD_FAILURE() << "answer \"" << shown_bytes(g.first.first) << "\", verdict " << shown_bytes(g.first.second)
                      << ", tells the tests apart:" << seen;
    }
    // The table must give many answers one verdict on several tests, or it proves nothing.
    EXPECT_GE(shared.size(), 40u);
    EXPECT_EQ(broken, 0) << "of " << groups.size() << " (answer, verdict) groups";
}

std::string channel_name(const testing::TestParamInfo<channel>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(channels, contestant_text, testing::ValuesIn(channels), channel_name);

}  // namespace
