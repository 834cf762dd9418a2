// The judge protocols' programs, each run the way its judge runs it: every
// row of the verdict table and every kind of judge error, through every way
// the protocol is called. A run gives back what the judge would read (an
// outcome and a message) and is checked for writing nothing but what its
// protocol asks for. One suite per protocol: --gtest_filter='protocol/kattis.*'.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "judgement.h"
#include "test_files.h"
#include "verdict_table.h"

namespace {

using strings = std::vector<std::string>;

// One file the judgement reads: these bytes, or no file at all, or a
// directory, which opens on Linux but can't be read.
struct file_spec {
    enum { bytes, missing, directory } kind = bytes;
    std::string content;
};
file_spec bytes_of(std::string s) { return {file_spec::bytes, std::move(s)}; }
const file_spec no_file{file_spec::missing, {}};
const file_spec a_directory{file_spec::directory, {}};

// A test input and a contestant's output, and what the judge must be told.
struct judging {
    std::string name;
    file_spec input;
    file_spec output;
    outcome expected;
    strings says;           // pieces of the message
    bool says_all = false;  // says is one piece, the whole message
    bool jury_file = true;  // whether the jury's answer exists; no protocol may read it
};

// What the judge reads back from one run.
struct reply {
    outcome result;
    std::string message;
};

const char* name_of(outcome o) {
    switch (o) {
        case outcome::accepted: return "accepted";
        case outcome::rejected: return "rejected";
        case outcome::failed: break;
    }
    return "failed (judge error)";
}

std::vector<judging> judgings() {
    std::vector<judging> all;
    for (const verdict_case& v : verdict_cases()) {
        const outcome o = v.broken_test ? outcome::failed : v.status == 0 ? outcome::accepted : outcome::rejected;
        all.push_back({v.name, bytes_of(v.input), bytes_of(v.answer), o, v.says, v.says_all});
    }
    const judging more[] = {
        // Each cause of a judge error. A directory opens on Linux but not on
        // Windows, and a closed stdin reads as an unreadable one there, so
        // only the file at fault is pinned for those.
        {"test_input_missing", no_file, bytes_of("aba"), outcome::failed, {"the test input can't be opened"}, true},
        {"test_input_unreadable", a_directory, bytes_of("aba"), outcome::failed, {"the test input"}},
        {"answer_missing", bytes_of(ab_2_1), no_file, outcome::failed, {"the answer"}},
        {"answer_unreadable", bytes_of(ab_2_1), a_directory, outcome::failed, {"the answer"}},
        {"fewer_than_26_counts", bytes_of("2 1 0"), bytes_of("aba"), outcome::failed,
         {"the test input holds 3 counts, not 26"}, true},
        {"negative_count", bytes_of(counts({{'a', 2}, {'b', 1}, {'q', -4}})), bytes_of("aba"), outcome::failed,
         {"the test input counts letter q -4 times, below 0"}, true},
        {"counts_sum_past_32_bits", bytes_of(counts({{'a', 2147483647}, {'b', 1}})), bytes_of("aba"), outcome::failed,
         {"the test input's counts sum to 2147483648, above 2147483647"}, true},
        {"count_past_32_bits", bytes_of(counts({{'z', 2147483648}})), bytes_of("-1"), outcome::failed,
         {"the test input counts letter z more than 2147483647 times"}, true},
        // The largest sum is a sound test.
        {"counts_sum_to_the_limit", bytes_of(counts({{'a', 2147483646}, {'b', 1}})), bytes_of("aba"),
         outcome::rejected, {"the answer ends after character 3, 2147483647 counted"}, true},
        {"jury_answer_never_read", bytes_of(ab_2_1), bytes_of("aba"), outcome::accepted,
         {"a palindrome of 3 letters, exactly the counted ones"}, true, false},
    };
    all.insert(all.end(), std::begin(more), std::end(more));
    return all;
}

// Puts f at dir/name (or leaves that path empty) and gives the path.
std::string place(const temp_dir& dir, const std::string& name, const file_spec& f) {
    const std::string path = dir.path() + "/" + name;
    if (f.kind == file_spec::bytes) dir.write(name, f.content);
    if (f.kind == file_spec::directory) std::filesystem::create_directory(path);
    return path;
}

// The jury's answer, wrong for nearly every test: a program that judged it
// in place of the contestant's output would give other verdicts.
std::string place_jury(const temp_dir& dir, const judging& c, const std::string& name = "answer") {
    return c.jury_file ? dir.write(name, "zz\n") : dir.path() + "/" + name;
}

// The text of s, which must be one line; Windows builds end it with \r\n.
std::string one_line(const std::string& s, const char* what) {
    const std::size_t end = s.find('\n');
    EXPECT_TRUE(end != std::string::npos && end + 1 == s.size()) << what << " is not one line: " << s;
    std::string line = s.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

strings with(strings names, const strings& added) {
    names.insert(names.end(), added.begin(), added.end());
    std::sort(names.begin(), names.end());
    return names;
}

// The outcome a status stands for in a protocol; any other is a fault.
outcome by_status(int status, int accepted, int rejected, int failed) {
    if (status == accepted) return outcome::accepted;
    if (status == rejected) return outcome::rejected;
    EXPECT_EQ(status, failed) << "an exit status the judge does not know";
    return outcome::failed;
}

// What a message is, XML-escaped, in a -appes result file.
std::string xml_result(outcome o, const std::string& message) {
    std::string text;
    for (const char ch : message) {
        if (ch == '&') text += "&amp;";
        else if (ch == '<') text += "&lt;";
        else if (ch == '>') text += "&gt;";
        else if (ch == '"') text += "&quot;";
        else text += ch;
    }
    const char* word = o == outcome::accepted ? "accepted" : o == outcome::rejected ? "wrong-answer" : "fail";
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"") + word + "\">" + text +
           "</result>";
}

enum class result_file { none, plain, appes };

// check in out ans [result [-appes]]: the outcome is the exit status and
// stderr's first word; a result file holds the message alone, or the XML.
reply run_testlib(const judging& c, result_file mode) {
    const temp_dir dir;
    strings args{place(dir, "input", c.input), place(dir, "output", c.output), place_jury(dir, c)};
    const std::string result = dir.path() + "/result";
    if (mode != result_file::none) args.push_back(result);
    if (mode == result_file::appes) args.push_back("-appes");
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_testlib", args);

    EXPECT_EQ(names_in(dir.path()), with(before, mode == result_file::none ? strings{} : strings{"result"}));
    EXPECT_EQ(r.out, "");
    const outcome o = by_status(r.status, 0, 1, 3);
    const std::string word = o == outcome::accepted ? "ok " : o == outcome::rejected ? "wrong answer " : "FAIL ";
    const std::string line = one_line(r.err, "stderr");
    EXPECT_EQ(line.substr(0, word.size()), word) << line;
    const std::string message = line.substr(std::min(word.size(), line.size()));
    if (mode == result_file::plain) {
        EXPECT_EQ(one_line(read_file(result), "the result file"), message);
    } else if (mode == result_file::appes) {
        EXPECT_EQ(one_line(read_file(result), "the result file"), xml_result(o, message));
    }
    return {o, message};
}

// validator in ans feedback_dir [flags] < out: exit 42 or 43, the message in
// judgemessage.txt and nothing else written. The output comes from a file,
// or from a pipe; a missing output is a closed stdin.
reply run_kattis(const judging& c, bool piped) {
    const temp_dir dir;
    const std::string feedback = dir.path() + "/feedback";
    std::filesystem::create_directory(feedback);
    const std::string output = place(dir, "output", c.output);
    run_setup setup;
    if (c.output.kind == file_spec::missing) setup.no_stdin = true;
    else if (piped && c.output.kind == file_spec::bytes) setup.piped_input = &c.output.content;
    else setup.stdin_path = output;
    // DOMjudge gives the directory with a slash at the end, and may add flags.
    strings args{place(dir, "input", c.input), place_jury(dir, c)};
    if (piped) args.insert(args.end(), {feedback + "/", "case_sensitive", "space_change_sensitive"});
    else args.push_back(feedback);
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_kattis", args, setup);

    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(names_in(feedback), strings{"judgemessage.txt"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    return {by_status(r.status, 42, 43, 1), one_line(read_file(feedback + "/judgemessage.txt"), "judgemessage.txt")};
}

// checker input correct_output user_output: exit 0 with the score on stdout,
// the message on stderr; a judge error exits 1 with no score.
reply run_cms(const judging& c) {
    const temp_dir dir;
    const std::string input = place(dir, "input.txt", c.input);
    const std::string jury = place_jury(dir, c, "correct_output.txt");
    const std::string output = place(dir, "user_output.txt", c.output);
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_cms", {input, jury, output});

    EXPECT_EQ(names_in(dir.path()), before);
    const std::string message = one_line(r.err, "stderr");
    if (r.status != 0) {
        EXPECT_EQ(r.out, "");
        return {by_status(r.status, 0, 0, 1), message};
    }
    const std::string score = one_line(r.out, "stdout");
    EXPECT_TRUE(score == "1.0" || score == "0.0") << score;
    return {score == "1.0" ? outcome::accepted : outcome::rejected, message};
}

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
        return {outcome::failed, line.substr(prefix.size())};
    }
    return {by_status(r.status, 0, 1, 1), line};  // 1 with no prefix is a wrong answer
}

// spj in out ans FULL_SCORE score_file message_file: exit 0 with both files
// written; a judge error exits 1, writes neither and says why on stderr.
reply run_lemon(const judging& c) {
    const temp_dir dir;
    const std::string score = dir.path() + "/score";
    const std::string message = dir.path() + "/message";
    const strings args{place(dir, "input", c.input), place(dir, "output", c.output), place_jury(dir, c), "10", score,
                       message};
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_lemon", args);

    EXPECT_EQ(r.out, "");
    if (r.status != 0) {
        EXPECT_EQ(names_in(dir.path()), before);
        return {by_status(r.status, 0, 0, 1), one_line(r.err, "stderr")};
    }
    EXPECT_EQ(names_in(dir.path()), with(before, {"message", "score"}));
    EXPECT_EQ(r.err, "");
    const std::string points = one_line(read_file(score), "the score file");
    EXPECT_TRUE(points == "10" || points == "0") << points;
    return {points == "10" ? outcome::accepted : outcome::rejected, one_line(read_file(message), "the message file")};
}

// No arguments; input, user_out, answer and code in the working directory.
// Exit 0 with the score on stdout; a judge error exits 1 with no score.
reply run_syzoj(const judging& c) {
    const temp_dir dir;
    place(dir, "input", c.input);
    place(dir, "user_out", c.output);
    place_jury(dir, c);
    if (c.jury_file) dir.write("code", "int main() {}\n");
    run_setup setup;
    setup.work_dir = dir.path();
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_syzoj", {}, setup);

    EXPECT_EQ(names_in(dir.path()), before);
    const std::string message = one_line(r.err, "stderr");
    if (r.status != 0) {
        EXPECT_EQ(r.out, "");
        return {by_status(r.status, 0, 0, 1), message};
    }
    const std::string score = one_line(r.out, "stdout");
    EXPECT_TRUE(score == "100" || score == "0") << score;
    return {score == "100" ? outcome::accepted : outcome::rejected, message};
}

struct call {
    const char* name;
    std::function<reply(const judging&)> run;
};

const std::vector<call> testlib_calls = {
    {"stderr", [](const judging& c) { return run_testlib(c, result_file::none); }},
    {"result file", [](const judging& c) { return run_testlib(c, result_file::plain); }},
    {"-appes", [](const judging& c) { return run_testlib(c, result_file::appes); }},
};
const std::vector<call> kattis_calls = {
    {"output from a file", [](const judging& c) { return run_kattis(c, false); }},
    {"output from a pipe", [](const judging& c) { return run_kattis(c, true); }},
};
const std::vector<call> cms_calls = {{"cms", run_cms}};
const std::vector<call> hustoj_calls = {{"hustoj", run_hustoj}};
const std::vector<call> lemon_calls = {{"lemon", run_lemon}};
const std::vector<call> syzoj_calls = {{"syzoj", run_syzoj}};

void expect_judged(const std::vector<call>& calls, const judging& c) {
    for (const call& k : calls) {
        SCOPED_TRACE(k.name);
        const reply r = k.run(c);
        EXPECT_STREQ(name_of(r.result), name_of(c.expected));
        if (c.says_all) {
            EXPECT_EQ(r.message, c.says.at(0));
        } else {
            for (const std::string& piece : c.says) {
                EXPECT_TRUE(r.message.find(piece) != std::string::npos) << "no \"" << piece << "\" in: " << r.message;
            }
        }
        EXPECT_NE(r.message, "");
    }
}

// A test of one protocol: a judging through each of its calls, or a check of its own.
struct check {
    std::string name;
    std::function<void()> run;
};
void PrintTo(const check& c, std::ostream* os) { *os << c.name; }
std::string check_name(const testing::TestParamInfo<check>& info) { return info.param.name; }

std::vector<check> checks(const std::vector<call>& calls, std::vector<check> own) {
    std::vector<check> all;
    for (const judging& c : judgings()) all.push_back({c.name, [&calls, c] { expect_judged(calls, c); }});
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// The paths of a sound test input (a 2, b 1) and of a right answer to it,
// in dir, followed by more.
strings sound_pair(const temp_dir& dir, const strings& more = {}) {
    strings args{dir.write("input", ab_2_1), dir.write("output", "aba")};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}
const strings just_the_pair{"input", "output"};

const check testlib_own[] = {
    {"short_command_line_fails", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_testlib", sound_pair(dir));
         EXPECT_EQ(r.status, 3);
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 11), "FAIL usage:");
         EXPECT_EQ(names_in(dir.path()), just_the_pair);
     }},
    {"appes_escapes_xml", [] {
         const temp_dir dir;
         const std::string result = dir.path() + "/result";
         const program_result r = run_program(
             "16_checker_testlib",
             {dir.write("input", ab_1_1), dir.write("output", "<&>\""), dir.path() + "/answer", result, "-appes"});
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(one_line(read_file(result), "the result file"),
                   "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"wrong-answer\">"
                   "the answer must be -1 (2 letters have an odd count), but it is "
                   "&quot;&lt;&amp;&gt;\\&quot;&quot;</result>");
     }},
    {"unwritable_result_file_fails", [] {
         const temp_dir dir;
         const strings args = sound_pair(dir, {dir.path() + "/answer", dir.path() + "/no/result"});
         const program_result r = run_program("16_checker_testlib", args);
         EXPECT_EQ(r.status, 3);
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 5), "FAIL ");
     }},
};

// validator in ans [feedback_dir], the output "aba" on stdin.
program_result run_kattis_on_aba(const temp_dir& dir, const strings& more) {
    run_setup setup;
    setup.stdin_path = dir.write("output", "aba");
    strings args{dir.write("input", ab_2_1), dir.path() + "/answer"};
    args.insert(args.end(), more.begin(), more.end());
    return run_program("16_checker_kattis", args, setup);
}

const check kattis_own[] = {
    {"missing_feedback_dir_fails", [] {
         const temp_dir dir;
         EXPECT_EQ(run_kattis_on_aba(dir, {dir.path() + "/feedback"}).status, 1);
         EXPECT_EQ(names_in(dir.path()), just_the_pair);
     }},
    {"short_command_line_fails", [] {
         const temp_dir dir;
         EXPECT_EQ(run_kattis_on_aba(dir, {}).status, 1);
     }},
};

const check cms_own[] = {
    {"short_command_line_fails", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_cms", sound_pair(dir));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(r.out, "");
     }},
};

const check hustoj_own[] = {
    {"short_command_line_is_a_judge_error", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_hustoj", sound_pair(dir));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 13), "judge error: ");
     }},
};

// spj in out ans FULL_SCORE score message, for the test a 2, b 1.
program_result run_lemon_scored(const temp_dir& dir, const std::string& answer, const std::string& full) {
    const strings args{dir.write("input", ab_2_1), dir.write("output", answer), dir.path() + "/answer",
                       full, dir.path() + "/score", dir.path() + "/message"};
    return run_program("16_checker_lemon", args);
}

const check lemon_own[] = {
    {"full_score_is_given_back", [] {
         const temp_dir dir;
         EXPECT_EQ(run_lemon_scored(dir, "aba", "7").status, 0);
         EXPECT_EQ(one_line(read_file(dir.path() + "/score"), "the score file"), "7");
         EXPECT_EQ(run_lemon_scored(dir, "abb", "7").status, 0);
         EXPECT_EQ(one_line(read_file(dir.path() + "/score"), "the score file"), "0");
     }},
    {"bad_full_score_fails", [] {
         for (const char* full : {"ten", "-5", "10x", "", "99999999999"}) {
             const temp_dir dir;
             EXPECT_EQ(run_lemon_scored(dir, "aba", full).status, 1) << full;
             EXPECT_EQ(names_in(dir.path()), just_the_pair) << full;
         }
     }},
    {"short_command_line_fails", [] {
         const temp_dir dir;
         const program_result r =
             run_program("16_checker_lemon", sound_pair(dir, {dir.path() + "/answer", "10", dir.path() + "/score"}));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(names_in(dir.path()), just_the_pair);
     }},
};

class testlib : public testing::TestWithParam<check> {};
class kattis : public testing::TestWithParam<check> {};
class cms : public testing::TestWithParam<check> {};
class hustoj : public testing::TestWithParam<check> {};
class lemon : public testing::TestWithParam<check> {};
class syzoj : public testing::TestWithParam<check> {};

TEST_P(testlib, judges) { GetParam().run(); }
TEST_P(kattis, judges) { GetParam().run(); }
TEST_P(cms, judges) { GetParam().run(); }
TEST_P(hustoj, judges) { GetParam().run(); }
TEST_P(lemon, judges) { GetParam().run(); }
TEST_P(syzoj, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, testlib,
                         testing::ValuesIn(checks(testlib_calls, {std::begin(testlib_own), std::end(testlib_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, kattis,
                         testing::ValuesIn(checks(kattis_calls, {std::begin(kattis_own), std::end(kattis_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, cms, testing::ValuesIn(checks(cms_calls, {std::begin(cms_own), std::end(cms_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, hustoj,
                         testing::ValuesIn(checks(hustoj_calls, {std::begin(hustoj_own), std::end(hustoj_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, lemon,
                         testing::ValuesIn(checks(lemon_calls, {std::begin(lemon_own), std::end(lemon_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, syzoj, testing::ValuesIn(checks(syzoj_calls, {})), check_name);

}  // namespace
