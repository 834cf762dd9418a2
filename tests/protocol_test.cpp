// SPDX-License-Identifier: MIT
// The judge protocols' programs, each run the way its judge runs it: every
// row of the verdict table and every kind of judge error, through every way
// the protocol is called. A run gives back what the judge would read (an
// outcome and a message) and is checked for writing nothing but what its
// protocol asks for. One suite per protocol: --gtest_filter='protocol/kattis.*'.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// What the judge reads back from one run: the outcome and the texts of the
// channels the protocol has, as the judge reads them ("" where it has none).
struct reply {
    outcome result;
    std::string jury;
    std::string contestant;
};

// Whose text a program puts on its one channel.
enum class view { jury, contestant };
reply shown(outcome o, view v, const std::string& text) {
    return v == view::jury ? reply{o, text, ""} : reply{o, "", text};
}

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

// UOJ keeps the first 100 characters of the checker's line, the outcome
// word included: every line a protocol writes fits in that.
constexpr std::size_t max_line = 100;

// The text of s, which must be one line; Windows builds end it with \r\n.
std::string one_line(const std::string& s, const char* what) {
    const std::size_t end = s.find('\n');
    EXPECT_TRUE(end != std::string::npos && end + 1 == s.size()) << what << " is not one line: " << s;
    std::string line = s.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), max_line) << what << " is longer than a judge keeps: " << line;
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
           "</result>\n";
}

// The text of an XML element's content, its escapes undone.
std::string xml_unescaped(const std::string& s) {
    std::string text;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool undone = false;
        for (const auto& e : {std::make_pair("&amp;", '&'), std::make_pair("&lt;", '<'), std::make_pair("&gt;", '>'),
                              std::make_pair("&quot;", '"')}) {
            const std::string name = e.first;
            if (s.compare(i, name.size(), name) == 0) {
                text += e.second;
                i += name.size() - 1;
                undone = true;
                break;
            }
        }
        if (!undone) text += s[i];
    }
    return text;
}

// Windows builds end standard error's lines with \r\n.
std::string without_cr(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

enum class result_file { none, plain, appes };

// check in out ans [result [-appes]]: the outcome is the exit status; the
// text is stderr's line after the outcome word, or with a result file the
// file's bytes, the message alone (no newline) or the XML, while stderr
// only points to the file, as testlib's own checkers do.
reply run_testlib(const judging& c, result_file mode, const char* program, view v) {
    const temp_dir dir;
    strings args{place(dir, "input", c.input), place(dir, "output", c.output), place_jury(dir, c)};
    const std::string result = dir.path() + "/result";
    if (mode != result_file::none) args.push_back(result);
    if (mode == result_file::appes) args.push_back("-appes");
    const strings before = names_in(dir.path());
    const program_result r = run_program(program, args);

    EXPECT_EQ(names_in(dir.path()), with(before, mode == result_file::none ? strings{} : strings{"result"}));
    EXPECT_EQ(r.out, "");
    const outcome o = by_status(r.status, 0, 1, 3);
    if (mode != result_file::none) {
        EXPECT_EQ(without_cr(r.err), "\nSee file to check exit message\n");
        std::string text = read_file(result);
        if (mode == result_file::appes) {
            const std::string tail = "</result>\n";
            const std::string head = xml_result(o, "").substr(0, xml_result(o, "").size() - tail.size());
            const bool framed = text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
                                text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
            EXPECT_TRUE(framed) << text;
            if (framed) text = xml_unescaped(text.substr(head.size(), text.size() - head.size() - tail.size()));
            EXPECT_EQ(read_file(result), xml_result(o, text));
        }
        EXPECT_LE(text.size(), max_line) << text;
        return shown(o, v, text);
    }
    const std::string word = o == outcome::accepted ? "ok " : o == outcome::rejected ? "wrong answer " : "FAIL ";
    const std::string line = one_line(r.err, "stderr");
    EXPECT_EQ(line.substr(0, word.size()), word) << line;
    return shown(o, v, line.substr(std::min(word.size(), line.size())));
}

// validator in ans feedback_dir [flags] < out: exit 42 or 43 with
// judgemessage.txt and teammessage.txt, or 1 with judgemessage.txt and
// judgeerror.txt, and nothing else written. The output comes from a file,
// or from a pipe; a missing output is a closed stdin.
reply run_kattis(const judging& c, bool piped, const char* program, view v) {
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
    const program_result r = run_program(program, args, setup);

    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const outcome o = by_status(r.status, 42, 43, 1);
    const std::string judge_text = one_line(read_file(feedback + "/judgemessage.txt"), "judgemessage.txt");
    if (o == outcome::failed) {
        EXPECT_EQ(names_in(feedback), (strings{"judgeerror.txt", "judgemessage.txt"}));
        EXPECT_EQ(read_file(feedback + "/judgeerror.txt"), read_file(feedback + "/judgemessage.txt"));
        return {o, judge_text, ""};
    }
    EXPECT_EQ(names_in(feedback), (strings{"judgemessage.txt", "teammessage.txt"}));
    const std::string team = one_line(read_file(feedback + "/teammessage.txt"), "teammessage.txt");
    if (v == view::contestant) {
        EXPECT_EQ(judge_text, team) << "the _contestant build shows the jury nothing more";
    }
    return v == view::jury ? reply{o, judge_text, team} : reply{o, "", team};
}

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
    EXPECT_LE(r.out.size(), max_line) << r.out;
    return o == outcome::failed ? reply{o, r.out, ""} : reply{o, "", r.out};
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
        return {outcome::failed, line.substr(prefix.size()), ""};
    }
    return {by_status(r.status, 0, 1, 1), line, ""};  // 1 with no prefix is a wrong answer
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
        return {by_status(r.status, 0, 0, 1), one_line(r.err, "stderr"), ""};
    }
    EXPECT_EQ(names_in(dir.path()), with(before, {"message", "score"}));
    EXPECT_EQ(r.err, "");
    const std::string points = one_line(read_file(score), "the score file");
    EXPECT_TRUE(points == "10" || points == "0") << points;
    return {points == "10" ? outcome::accepted : outcome::rejected, one_line(read_file(message), "the message file"),
            ""};
}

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

// The text of a file as PC^2 reads a validator's feedback: its lines joined
// with nothing between them, trimmed as it trims a judgement.
std::string as_pc2_reads(const std::string& path) {
    std::string text;
    for (const char ch : read_file(path)) {
        if (ch != '\n' && ch != '\r') text += ch;
    }
    const std::size_t from = text.find_first_not_of(" \t");
    const std::size_t to = text.find_last_not_of(" \t");
    return from == std::string::npos ? "" : text.substr(from, to - from + 1);
}

// validator in ans feedback_dir/ [judgement...] < out, as PC^2 runs a custom
// validator with the CLICS interface: in its execute folder, the paths
// relative to it, the output written into a pipe that must take all of it.
// Exit 42 or 43 with judgement.txt, the judgement's name, and
// judgementdetails.txt; any other status is PC^2's Undetermined, the reason
// on stderr for the judges and in judgementdetails.txt.
reply run_pc2(const judging& c, const strings& more, const std::string& rejection) {
    const temp_dir dir;
    const std::string feedback = dir.path() + "/fb";
    std::filesystem::create_directory(feedback);
    place(dir, "input", c.input);
    place_jury(dir, c);
    const std::string output = place(dir, "output", c.output);
    run_setup setup;
    setup.work_dir = dir.path();
    if (c.output.kind == file_spec::missing) setup.no_stdin = true;
    else if (c.output.kind == file_spec::bytes) setup.piped_input = &c.output.content;
    else setup.stdin_path = output;
    strings args{"input", "answer", "fb/"};
    args.insert(args.end(), more.begin(), more.end());
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_pc2", args, setup);

    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.feed_cut) << "the output's writer met a closed pipe";
    const std::string details = one_line(read_file(feedback + "/judgementdetails.txt"), "judgementdetails.txt");
    EXPECT_EQ(as_pc2_reads(feedback + "/judgementdetails.txt"), details);
    if (r.status != 42 && r.status != 43) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(names_in(feedback), strings{"judgementdetails.txt"});
        const std::string line = one_line(r.err, "stderr");
        const std::string prefix = "judge error: ";
        EXPECT_EQ(line.substr(0, prefix.size()), prefix);
        EXPECT_EQ(line.substr(std::min(prefix.size(), line.size())), details);
        return {outcome::failed, details, ""};
    }
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(names_in(feedback), (strings{"judgement.txt", "judgementdetails.txt"}));
    one_line(read_file(feedback + "/judgement.txt"), "judgement.txt");
    // "accepted" in any case is PC^2's Yes; any other text must name a judgement.
    const std::string judgement = as_pc2_reads(feedback + "/judgement.txt");
    outcome o = outcome::failed;
    if (judgement == "accepted" && r.status == 42) o = outcome::accepted;
    if (judgement == rejection && r.status == 43) o = outcome::rejected;
    EXPECT_NE(o, outcome::failed) << "status " << r.status << " with the judgement \"" << judgement << "\"";
    return {o, details, ""};
}

// What BOCA makes of one compare run: compout's lines as PHP's file() gives
// them, each without its "\n" (and a Windows build's "\r").
strings boca_lines(const std::string& compout) {
    strings lines;
    std::size_t at = 0;
    while (at < compout.size()) {
        const std::size_t end = std::min(compout.find('\n', at), compout.size());
        std::string line = compout.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// PHP's trim(): blanks and NUL bytes off both ends.
std::string php_trim(const std::string& s) {
    const std::string blanks(" \t\n\r\v\0", 6);
    const std::size_t first = s.find_first_not_of(blanks);
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A text as BOCA's sanitizeText() stores it: HTML-escaped, then backslashed.
std::string boca_sanitized(const std::string& s) {
    std::string escaped;
    for (const char ch : s) {
        if (ch == '&') escaped += "&amp;";
        else if (ch == '<') escaped += "&lt;";
        else if (ch == '>') escaped += "&gt;";
        else if (ch == '"') escaped += "&quot;";
        else if (ch == '\'') escaped += "&#39;";
        else if (ch == '`') escaped += "&#96;";
        else if (ch == '\\') escaped += "\\\\";
        else if (ch == '\0') escaped += "\\0";
        else escaped += ch;
    }
    return escaped;
}

// compare TEAM_OUTPUT JURY_OUTPUT TEST_INPUT, as BOCA's autojudge calls it:
// in the run's folder, with team/, output/ and input/ in it and both
// streams in one file. Exit 4 YES, 6 wrong answer; any other status BOCA
// reports as a runtime error, with compout's last line dropped and its
// earlier lines kept in the run's stderr: a broken test must say its
// reason there. A verdict's text must reach the judges whole.
reply run_boca(const judging& c) {
    const temp_dir dir;
    for (const char* folder : {"team", "output", "input"}) std::filesystem::create_directory(dir.path() + "/" + folder);
    const std::string team = place(dir, "team/file1", c.output);
    const std::string jury = place_jury(dir, c, "output/file1");
    const std::string input = place(dir, "input/file1", c.input);
    run_setup setup;
    setup.work_dir = dir.path();
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_boca", {team, jury, input}, setup);

    EXPECT_EQ(names_in(dir.path()), before);
    // Both streams go to one file: text on one of them keeps its order.
    EXPECT_EQ(r.err, "");
    const strings lines = boca_lines(r.out);
    const outcome o = by_status(r.status, 4, 6, 43);
    if (o == outcome::failed) {
        EXPECT_EQ(lines.size(), 2u) << r.out;
        if (lines.size() != 2) return {o, "", ""};
        EXPECT_EQ(lines[0], lines[1]);
        const std::string prefix = "judge error: ";
        EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix);
        EXPECT_LE(lines[0].size(), max_line);
        return {o, lines[0].substr(std::min(prefix.size(), lines[0].size())), ""};
    }
    one_line(r.out, "compout");
    // The judges read the last line trimmed and cut to 200 bytes, sanitized,
    // after the answer's name; that is cut to 200 again.
    const std::string text = php_trim(lines.empty() ? "" : lines.back()).substr(0, 200);
    const std::string shown = (o == outcome::accepted ? "(YES)" : "(Wrong answer)") + boca_sanitized(text);
    EXPECT_LE(shown.size(), 200u) << "the judges see it cut: " << shown;
    return {o, text, ""};
}

// Java's String.split(delimiter) for a delimiter with no regex character
// in it: the pieces between its occurrences, trailing empty ones dropped.
strings java_split(const std::string& s, const std::string& delimiter) {
    strings pieces;
    std::size_t at = 0;
    for (std::size_t next; (next = s.find(delimiter, at)) != std::string::npos; at = next + delimiter.size()) {
        pieces.push_back(s.substr(at, next - at));
    }
    pieces.push_back(s.substr(at));
    while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    return pieces;
}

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

// ./scorer INPUT JURY_OUTPUT CONTESTANT_OUTPUT, as Judgels' CustomScorer
// runs it: bare names in its sandbox's folder, standard output to a file,
// standard input left alone (here a file whose offset shows whether it was
// read). A non-zero exit is a ScoringException, the whole grading an
// Internal Error. Standard output is read as TestCaseVerdictParser reads
// it, split at "\n": the first line exactly AC or WA, the second, the
// feedback, shown to the contestant. A Windows build's "\r\n" is taken as
// "\n", since Judgels runs the scorer on Linux alone.
reply run_judgels(const judging& c) {
    const temp_dir dir;
    place(dir, "1_1.in", c.input);
    place_jury(dir, c, "1_1.out");
    place(dir, "_evaluation.out", c.output);
    const std::string unread = dir.write("stdin", "zz\n");
    const int fd = open(unread.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    run_setup setup;
    setup.work_dir = dir.path();
    setup.stdin_fd = fd;
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_judgels", {"1_1.in", "1_1.out", "_evaluation.out"}, setup);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0) << "standard input was read";
    close(fd);

    EXPECT_EQ(names_in(dir.path()), before);
    if (r.status != 0) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        const std::string line = one_line(r.err, "stderr");
        const std::string prefix = "judge error: ";
        EXPECT_EQ(line.substr(0, prefix.size()), prefix);
        return {outcome::failed, line.substr(std::min(prefix.size(), line.size())), ""};
    }
    EXPECT_EQ(r.err, "");
    const char* suffix = std::getenv("CHECKER_EXE_SUFFIX");
    std::string out = r.out;
    if (suffix != nullptr && *suffix != '\0') {
        for (std::size_t at; (at = out.find("\r\n")) != std::string::npos;) out.erase(at, 1);
    }
    const strings lines = java_split(out, "\n");
    EXPECT_EQ(lines.size(), 2u) << out;
    if (lines.size() != 2) return {outcome::failed, "", ""};
    EXPECT_EQ(out, lines[0] + "\n" + lines[1] + "\n");
    EXPECT_LE(lines[1].size(), max_line) << lines[1];
    EXPECT_TRUE(lines[0] == "AC" || lines[0] == "WA") << "Unknown verdict: " << out;
    return {lines[0] == "AC" ? outcome::accepted : outcome::rejected, "", lines[1]};
}

struct call {
    const char* name;
    std::function<reply(const judging&)> run;
};

const std::vector<call> testlib_calls = {
    {"stderr", [](const judging& c) { return run_testlib(c, result_file::none, "16_checker_testlib", view::jury); }},
    {"result file",
     [](const judging& c) { return run_testlib(c, result_file::plain, "16_checker_testlib", view::jury); }},
    {"-appes", [](const judging& c) { return run_testlib(c, result_file::appes, "16_checker_testlib", view::jury); }},
    {"contestant build, stderr",
     [](const judging& c) {
         return run_testlib(c, result_file::none, "16_checker_testlib_contestant", view::contestant);
     }},
    {"contestant build, -appes",
     [](const judging& c) {
         return run_testlib(c, result_file::appes, "16_checker_testlib_contestant", view::contestant);
     }},
};
const std::vector<call> kattis_calls = {
    {"output from a file", [](const judging& c) { return run_kattis(c, false, "16_checker_kattis", view::jury); }},
    {"output from a pipe", [](const judging& c) { return run_kattis(c, true, "16_checker_kattis", view::jury); }},
    {"contestant build",
     [](const judging& c) { return run_kattis(c, false, "16_checker_kattis_contestant", view::contestant); }},
};
const std::vector<call> ejudge_calls = {
    {"ejudge", [](const judging& c) { return run_ejudge(c, "16_checker_testlib", view::jury); }},
    {"secret tests", [](const judging& c) { return run_ejudge(c, "16_checker_testlib_contestant", view::contestant); }},
};
const std::vector<call> pc2_calls = {
    {"pc2", [](const judging& c) { return run_pc2(c, {}, "No - Wrong Answer"); }},
    {"judgement named", [](const judging& c) { return run_pc2(c, {"Wrong", "Answer"}, "Wrong Answer"); }},
};
const std::vector<call> cms_calls = {{"cms", run_cms}};
const std::vector<call> dmoj_calls = {{"dmoj", run_dmoj}};
const std::vector<call> hustoj_calls = {{"hustoj", run_hustoj}};
const std::vector<call> lemon_calls = {{"lemon", run_lemon}};
const std::vector<call> boca_calls = {{"boca", run_boca}};
const std::vector<call> hoj_calls = {
    {"hoj", [](const judging& c) { return run_hoj(c, "16_checker_testlib", view::jury); }},
    {"secret tests", [](const judging& c) { return run_hoj(c, "16_checker_testlib_contestant", view::contestant); }},
};
const std::vector<call> judgels_calls = {{"judgels", run_judgels}};
const std::vector<call> syzoj_calls = {
    {"syzoj", [](const judging& c) { return run_syzoj(c, "16_checker_syzoj", view::jury); }},
    {"contestant build", [](const judging& c) { return run_syzoj(c, "16_checker_syzoj_contestant", view::contestant); }},
};

// The texts the core gives for this judging, to hold each channel to.
judgement expected_texts(const judging& c) {
    const temp_dir dir;
    const std::string input = place(dir, "input", c.input);
    const std::string output = place(dir, "output", c.output);
    return judge(input.c_str(), output.c_str());
}

void expect_judged(const std::vector<call>& calls, const judging& c) {
    const judgement want = expected_texts(c);
    for (const call& k : calls) {
        SCOPED_TRACE(k.name);
        const reply r = k.run(c);
        EXPECT_STREQ(name_of(r.result), name_of(c.expected));
        EXPECT_TRUE(r.jury != "" || r.contestant != "") << "no text at all";
        if (r.jury != "") {
            if (c.says_all) {
                EXPECT_EQ(r.jury, c.says.at(0));
            } else {
                for (const std::string& piece : c.says) {
                    EXPECT_TRUE(r.jury.find(piece) != std::string::npos) << "no \"" << piece << "\" in: " << r.jury;
                }
            }
        }
        // A broken file reads differently through a closed stdin or Wine;
        // every verdict's texts are the core's.
        if (r.result == outcome::failed) continue;
        if (r.jury != "") {
            EXPECT_EQ(r.jury, want.jury.text);
        }
        if (r.contestant != "") {
            EXPECT_EQ(r.contestant, want.contestant.text);
        }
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
         EXPECT_EQ(read_file(result),
                   "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"wrong-answer\">"
                   "the answer must be -1 (2 letters have an odd count), but it is "
                   "&quot;&lt;&amp;&gt;\\&quot;&quot;</result>\n");
     }},
    {"appes_holds_a_reason_of_quotes_whole", [] {
         // Every quoted byte a '"': the widest XML a reason can need.
         const temp_dir dir;
         const std::string result = dir.path() + "/result";
         const program_result r =
             run_program("16_checker_testlib", {dir.write("input", ab_1_1), dir.write("output", std::string(40, '"')),
                                                dir.path() + "/answer", result, "-appes"});
         EXPECT_EQ(r.status, 1);
         const std::string xml = read_file(result);
         const std::string tail = "&quot;...&quot;</result>\n";
         ASSERT_GE(xml.size(), tail.size());
         EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail) << xml;
     }},
    {"appes_in_any_case_and_testlib_options_are_taken", [] {
         for (const strings& extra : {strings{"-APPES"}, strings{"-Appes"}, strings{"-appes", "--testset", "tests"},
                                      strings{"--group", "g1", "-appes"}}) {
             const temp_dir dir;
             const std::string result = dir.path() + "/result";
             strings args{"--testset", "pretests", dir.write("input", ab_2_1), dir.write("output", "aba"),
                          dir.path() + "/answer", result};
             args.insert(args.end(), extra.begin(), extra.end());
             const program_result r = run_program("16_checker_testlib", args);
             EXPECT_EQ(r.status, 0) << extra.at(0);
             EXPECT_EQ(read_file(result).substr(0, 5), "<?xml") << extra.at(0);
         }
     }},
    {"a_fifth_argument_other_than_appes_fails", [] {
         const temp_dir dir;
         const program_result r =
             run_program("16_checker_testlib", sound_pair(dir, {dir.path() + "/answer", dir.path() + "/result", "-x"}));
         EXPECT_EQ(r.status, 3);
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 11), "FAIL usage:");
         EXPECT_EQ(names_in(dir.path()), just_the_pair);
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

// A test input and an answer for a validator that stops reading early: the
// verdict is known from the first bytes, the answer goes on well past what a
// pipe holds, widened to 1 MiB too.
struct early_verdict {
    const char* name;
    std::string input;
    std::string answer;
    int status;
};
const std::vector<early_verdict>& early_verdicts() {
    static const std::vector<early_verdict> all = {
        {"2,000,000 bytes, the first no letter", ab_2_1, std::string(2000000, 'x'), 43},
        {"a long token, a short total", ab_2_1, "aab" + std::string(2000000, 'b'), 43},
        {"a right answer, then 2,000,000 bytes", ab_2_1, "aba\n" + std::string(2000000, 'z'), 42},
        {"a broken test", "2 1 0", std::string(2000000, 'a'), 1},
    };
    return all;
}

// validator input answer feedback_dir [more...], the output on stdin.
program_result run_pc2_on(const temp_dir& dir, const std::string& input, const run_setup& setup,
                          const strings& more = {}, const char* program = "16_checker_pc2") {
    const std::string feedback = dir.path() + "/fb";
    std::filesystem::create_directory(feedback);
    strings args{dir.write("input", input), dir.path() + "/answer", feedback};
    args.insert(args.end(), more.begin(), more.end());
    return run_program(program, args, setup);
}

const check pc2_own[] = {
    {"piped_output_is_read_to_its_end", [] {
         for (const early_verdict& e : early_verdicts()) {
             const temp_dir dir;
             run_setup setup;
             setup.piped_input = &e.answer;
             const program_result r = run_pc2_on(dir, e.input, setup);
             EXPECT_EQ(r.status, e.status) << e.name;
             EXPECT_FALSE(r.feed_cut) << e.name;
         }
         // The check bites: a validator that stops at its verdict cuts the feed.
         const temp_dir dir;
         run_setup setup;
         setup.piped_input = &early_verdicts().at(1).answer;
         EXPECT_TRUE(run_pc2_on(dir, ab_2_1, setup, {}, "16_checker_kattis").feed_cut);
     }},
    {"failures_read_the_pipe_to_its_end_too", [] {
         const std::string answer(2000000, 'a');
         run_setup setup;
         setup.piped_input = &answer;
         {
             const temp_dir dir;
             const program_result r = run_program("16_checker_pc2", {dir.write("input", ab_2_1)}, setup);
             EXPECT_EQ(r.status, 1);
             EXPECT_EQ(one_line(r.err, "stderr").substr(0, 6), "usage:");
             EXPECT_FALSE(r.feed_cut);
         }
         {
             const temp_dir dir;
             const program_result r = run_program(
                 "16_checker_pc2", {dir.write("input", ab_2_1), dir.path() + "/answer", dir.path() + "/none"}, setup);
             EXPECT_EQ(r.status, 1);
             EXPECT_FALSE(r.feed_cut);
             EXPECT_EQ(names_in(dir.path()), strings{"input"});
         }
     }},
    {"a_file_or_a_device_is_read_only_as_far_as_the_verdict_needs", [] {
         // The offset of a file shared with the validator shows how far it read.
         const temp_dir dir;
         const std::string answer = dir.write("output", std::string(1 << 22, 'x'));
         const int fd = open(answer.c_str(), O_RDONLY);
         ASSERT_GE(fd, 0);
         run_setup setup;
         setup.stdin_fd = fd;
         EXPECT_EQ(run_pc2_on(dir, ab_2_1, setup).status, 43);
         EXPECT_LT(lseek(fd, 0, SEEK_CUR), off_t{1} << 22);
         close(fd);
         // /dev/zero never ends: drained, it would never give a verdict.
         run_setup zeros;
         zeros.stdin_path = "/dev/zero";
         EXPECT_EQ(run_pc2_on(dir, ab_2_1, zeros).status, 43);
     }},
};

const check dmoj_own[] = {
    {"short_command_line_is_an_internal_error", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_dmoj", sound_pair(dir));
         EXPECT_EQ(r.status, 3);
         EXPECT_EQ(r.out.substr(0, 6), "usage:");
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

const check boca_own[] = {
    {"short_command_line_fails", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_boca", sound_pair(dir));
         EXPECT_EQ(r.status, 43);
         const strings lines = boca_lines(r.out);
         ASSERT_EQ(lines.size(), 2u) << r.out;
         EXPECT_EQ(lines[0].substr(0, 19), "judge error: usage:");
         EXPECT_EQ(lines[1], lines[0]);
     }},
    {"quoted_bytes_reach_the_judges_whole", [] {
         // Each byte the quote shows that BOCA escapes again, the widest first.
         for (const std::string& answer : {std::string(40, '"'), std::string(40, '\\'), std::string(40, '\''),
                                           std::string("<&>`'\"\\<&>`'\"\\"), std::string(40, '\0')}) {
             SCOPED_TRACE(answer);
             expect_judged(boca_calls, {"quotes", bytes_of(ab_1_1), bytes_of(answer), outcome::rejected, {"but it is"}});
         }
     }},
};

// BOCA's problem template (doc/problemexamples/problemtemplate/ in BOCA's
// sources), the folders a package keeps of it: their file names as the
// template has them, with stand-ins for its scripts. Its compile/ has pas,
// which its run/ and limits/ have not. A limits/EXT prints the template's
// four limits; the other stand-ins exit 0, as the template's compile/, run/
// and tests/ scripts do on an autojudge with their compilers.
const char* const template_languages[] = {"c", "cc", "cpp", "java", "kt", "py2", "py3"};
const char* const template_compile_only[] = {"pas"};
const char* const template_tests[] = {"c", "cpp", "kt", "py2", "py3"};
const char* const stand_in = "#!/bin/sh\nexit 0\n";
const char* const limits_stand_in = "#!/bin/sh\necho 1\necho 1\necho 1024\necho 1024\nexit 0\n";
// A test's name, and the package's folder: data, never a command.
const std::string boca_test = "t 1;$(x) 'q\"*";
const std::string package_folder = "package; $(x) 'q\"";

// PHP's escapeshellarg().
std::string shell_quoted(const std::string& s) {
    std::string quoted = "'";
    for (const char ch : s) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Runs a command line through /bin/sh in dir, as PHP's system() does, and
// gives its exit status (-1 when it did not exit).
int system_in(const std::string& dir, const std::string& command) {
    const int w = std::system(("cd " + shell_quoted(dir) + " && " + command).c_str());
    return WIFEXITED(w) ? WEXITSTATUS(w) : -1;
}

// Every path under dir, relative to it, sorted.
strings files_under(const std::string& dir) {
    strings names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        names.push_back(std::filesystem::relative(e.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes content at dir/name, the folders on the way made, with an unzipped file's mode.
void put(const std::string& dir, const std::string& name, const std::string& content) {
    const std::filesystem::path path = dir + "/" + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(0644));
}

// compare/EXT of this build's 16_checker_boca, over whatever is there. A
// link: tests/compare's chmod then leaves the program as it is.
void put_compare(const std::string& package, const std::string& ext) {
    const std::string path = package + "/compare/" + ext;
    std::filesystem::remove(path);
    std::filesystem::create_symlink(std::filesystem::absolute(program_path("16_checker_boca")), path);
}

// The package a contest director makes as the README says: the template's
// kept folders and its compare/, ours over that and tests/compare beside
// its tests/, and the one test c as NAME in input/ and output/ (the jury's
// output, which is never read, "zz"). Gives the package's folder.
std::string template_package(const temp_dir& dir, const judging& c) {
    std::string p = dir.path() + "/" + package_folder;
    put(p, "description/desc.txt", "the statement\n");
    put(p, "description/problem.info", "basename=palindrome\nfullname=Palindrome\ndescfile=desc.txt\n");
    for (const char* ext : template_languages) {
        put(p, std::string("compile/") + ext, stand_in);
        put(p, std::string("run/") + ext, stand_in);
        put(p, std::string("limits/") + ext, limits_stand_in);
        put(p, std::string("compare/") + ext, stand_in);
        put_compare(p, ext);
    }
    for (const char* ext : template_compile_only) put(p, std::string("compile/") + ext, stand_in);
    for (const char* ext : template_tests) put(p, std::string("tests/") + ext, stand_in);
    put(p, "tests/compare", read_file(CHECKER_SOURCE_DIR "/judges/boca/tests/compare"));
    put(p, "input/" + boca_test, c.input.content);
    put(p, "output/" + boca_test, "zz\n");
    return p;
}

// What the autojudge makes of the package when it first unpacks it: each
// tests/ script in name order, made executable, run in tests/ with its
// streams to tests/stdout and tests/stderr; the first to fail gives the
// run up. said is tests/compare's standard output. Nothing may be left in
// the package but those two files.
struct unpacking {
    bool refused;
    std::string said;
};
unpacking boca_unpack(const std::string& p) {
    const strings before = files_under(p);
    unpacking u{false, ""};
    for (const std::string& name : names_in(p + "/tests")) {
        const std::string script = (std::filesystem::path(p) / "tests" / name).string();
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // Quoted, where BOCA's escapeshellcmd() would split the path at its blank.
        const int status = system_in(p + "/tests", shell_quoted(script) + " >stdout 2>stderr");
        if (name == "compare") u.said = read_file(p + "/tests/stdout");
        if (status != 0) {
            EXPECT_EQ(name, "compare") << "a stand-in of the template's tests/ failed";
            u.refused = true;
            break;
        }
    }
    EXPECT_EQ(files_under(p), with(before, {"tests/stderr", "tests/stdout"})) << "files left behind";
    return u;
}

// One run in EXT as the autojudge judges it: a fresh folder with the
// package's compare/EXT, input/ and output/, the team's output in team/,
// and compare/EXT called through the shell, both streams to compout. A
// test that reaches a run is sound, so only YES or a wrong answer may come.
reply boca_run(const std::string& p, const std::string& ext, const judging& c) {
    SCOPED_TRACE("compare/" + ext);
    const temp_dir run;
    const std::string& d = run.path();
    for (const char* folder : {"compare", "input", "output", "team"}) {
        std::filesystem::create_directory(d + "/" + folder);
    }
    std::filesystem::copy_symlink(p + "/compare/" + ext, d + "/compare/" + ext);
    for (const char* folder : {"input", "output"}) {
        const std::filesystem::path test = std::filesystem::path(folder) / boca_test;
        std::filesystem::copy_file(p / test, d / test);
    }
    put(d, "team/" + boca_test, c.output.content);
    const strings before = files_under(d);
    const int status =
        system_in(d, shell_quoted(d + "/compare/" + ext) + " " + shell_quoted(d + "/team/" + boca_test) + " " +
                         shell_quoted(d + "/output/" + boca_test) + " " + shell_quoted(d + "/input/" + boca_test) +
                         " >compout 2>&1");
    EXPECT_EQ(files_under(d), with(before, {"compout"})) << "files left behind";
    const std::string compout = read_file(d + "/compout");
    if (status != 4 && status != 6) {
        ADD_FAILURE() << "tests/ let through a test that compare/" << ext << " can't judge: status " << status << ": "
                      << compout;
        return {outcome::failed, "", ""};
    }
    one_line(compout, "compout");
    const strings lines = boca_lines(compout);
    const std::string text = php_trim(lines.empty() ? "" : lines.back()).substr(0, 200);
    return {status == 4 ? outcome::accepted : outcome::rejected, text, ""};
}

// The judging through a package made from the template: refused when it is
// first unpacked (the staff read tests/compare's first fault in the
// autojudge's log), or else judged alike by every language the template
// runs. A refusal's text is the checker's reason in that line.
reply run_boca_template(const judging& c) {
    const temp_dir dir;
    const std::string p = template_package(dir, c);
    const unpacking u = boca_unpack(p);
    if (u.refused) {
        // Past the lines that say which languages are left alone.
        std::string first;
        for (const std::string& line : boca_lines(u.said)) {
            first = line;
            if (line.rfind("not checked: ", 0) != 0) break;
        }
        const std::string prefix = "judge error: ";
        const std::size_t at = first.find(prefix);
        return {outcome::failed, at == std::string::npos ? first : first.substr(at + prefix.size()), ""};
    }
    EXPECT_EQ(u.said.substr(0, u.said.find('\n')),
              "not checked: compile/pas, no run/pas, no limits/pas: BOCA can't run pas in this package");
    reply first = boca_run(p, template_languages[0], c);
    for (auto ext = std::next(std::begin(template_languages)); ext != std::end(template_languages); ++ext) {
        const reply r = boca_run(p, *ext, c);
        EXPECT_STREQ(name_of(r.result), name_of(first.result));
        EXPECT_EQ(r.jury, first.jury);
    }
    return first;
}
const std::vector<call> boca_template_calls = {{"template package", run_boca_template}};

// A package from the template with one sound test, changed by edit: what
// its first unpacking must make of it.
struct package_change {
    const char* name;
    std::function<void(const std::string& p)> edit;
    bool refused;
    std::string line;  // a whole line tests/compare prints
};
const package_change package_changes[] = {
    {"as_the_template_has_it", [](const std::string&) {}, false, "7 judgements, every test judged"},
    // pas made a language BOCA runs, with no compare/pas.
    {"a_language_boca_runs_without_its_compare",
     [](const std::string& p) {
         put(p, "run/pas", stand_in);
         put(p, "limits/pas", limits_stand_in);
     },
     true, "no compare/pas for compile/pas, run/pas and limits/pas: BOCA would judge every run in pas a runtime error"},
    {"a_language_added_with_its_compare",
     [](const std::string& p) {
         put(p, "run/pas", stand_in);
         put(p, "limits/pas", limits_stand_in);
         put(p, "compare/pas", stand_in);
         put_compare(p, "pas");
     },
     false, "8 judgements, every test judged"},
    {"a_language_without_its_limits",
     [](const std::string& p) { std::filesystem::remove(p + "/limits/kt"); }, false,
     "not checked: compile/kt, no limits/kt: BOCA can't run kt in this package"},
    {"a_compare_for_a_language_the_package_lacks",
     [](const std::string& p) {
         for (const char* folder : {"/compile/", "/run/", "/limits/"}) std::filesystem::remove(p + folder + "py2");
     },
     false, "not checked: compare/py2, no compile/py2, no run/py2, no limits/py2: BOCA can't run py2 in this package"},
    {"an_input_without_output", [](const std::string& p) { std::filesystem::remove(p + "/output/" + boca_test); },
     true, "input/" + boca_test + ": no output/" + boca_test + ", so BOCA never judges it"},
    {"no_test", [](const std::string& p) { std::filesystem::remove_all(p + "/input"); }, true,
     "no test was judged: no compare/EXT, or no input/"},
};

std::vector<check> template_checks() {
    std::vector<check> all;
    for (const judging& c : judgings()) {
        // A package holds each test's input and output, and BOCA writes the
        // team's output whatever the run did: the rest can't come from one.
        if (c.input.kind != file_spec::bytes || c.output.kind != file_spec::bytes || !c.jury_file) continue;
        all.push_back({c.name, [c] { expect_judged(boca_template_calls, c); }});
    }
    for (const package_change& change : package_changes) {
        all.push_back({change.name, [&change] {
                           const temp_dir dir;
                           const judging sound{"", bytes_of(ab_2_1), bytes_of("aba"), outcome::accepted, {}};
                           const std::string p = template_package(dir, sound);
                           change.edit(p);
                           const unpacking u = boca_unpack(p);
                           EXPECT_EQ(u.refused, change.refused) << u.said;
                           EXPECT_NE(("\n" + u.said).find("\n" + change.line + "\n"), std::string::npos) << u.said;
                       }});
    }
    return all;
}

const check judgels_own[] = {
    {"short_command_line_is_a_judge_error", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_judgels", sound_pair(dir));
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(r.out, "");
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 19), "judge error: usage:");
     }},
    {"a_pipe_on_standard_input_is_left_unread", [] {
         // Judgels leaves standard input as it is: a scorer that read it
         // would take the feed for the answer, or wait for its end.
         const temp_dir dir;
         const std::string feed(200000, 'z');
         run_setup setup;
         setup.piped_input = &feed;
         const program_result r = run_program(
             "16_checker_judgels", {dir.write("input", ab_2_1), dir.path() + "/answer", dir.write("output", "aba")},
             setup);
         EXPECT_EQ(r.status, 0);
         EXPECT_EQ(r.out.substr(0, 2), "AC");
         EXPECT_TRUE(r.feed_cut) << "the feed was read to its end";
     }},
};

class testlib : public testing::TestWithParam<check> {};
class kattis : public testing::TestWithParam<check> {};
class ejudge : public testing::TestWithParam<check> {};
class cms : public testing::TestWithParam<check> {};
class dmoj : public testing::TestWithParam<check> {};
class hustoj : public testing::TestWithParam<check> {};
class lemon : public testing::TestWithParam<check> {};
class syzoj : public testing::TestWithParam<check> {};
class pc2 : public testing::TestWithParam<check> {};
class boca : public testing::TestWithParam<check> {};
class hoj : public testing::TestWithParam<check> {};
class judgels : public testing::TestWithParam<check> {};

TEST_P(testlib, judges) { GetParam().run(); }
TEST_P(kattis, judges) { GetParam().run(); }
TEST_P(ejudge, judges) { GetParam().run(); }
TEST_P(cms, judges) { GetParam().run(); }
TEST_P(dmoj, judges) { GetParam().run(); }
TEST_P(hustoj, judges) { GetParam().run(); }
TEST_P(lemon, judges) { GetParam().run(); }
TEST_P(syzoj, judges) { GetParam().run(); }
TEST_P(pc2, judges) { GetParam().run(); }
TEST_P(boca, judges) { GetParam().run(); }
TEST_P(hoj, judges) { GetParam().run(); }
TEST_P(judgels, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, testlib,
                         testing::ValuesIn(checks(testlib_calls, {std::begin(testlib_own), std::end(testlib_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, kattis,
                         testing::ValuesIn(checks(kattis_calls, {std::begin(kattis_own), std::end(kattis_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, ejudge, testing::ValuesIn(checks(ejudge_calls, {})), check_name);
INSTANTIATE_TEST_SUITE_P(protocol, cms, testing::ValuesIn(checks(cms_calls, {std::begin(cms_own), std::end(cms_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, dmoj,
                         testing::ValuesIn(checks(dmoj_calls, {std::begin(dmoj_own), std::end(dmoj_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, hustoj,
                         testing::ValuesIn(checks(hustoj_calls, {std::begin(hustoj_own), std::end(hustoj_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, lemon,
                         testing::ValuesIn(checks(lemon_calls, {std::begin(lemon_own), std::end(lemon_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, syzoj, testing::ValuesIn(checks(syzoj_calls, {})), check_name);
INSTANTIATE_TEST_SUITE_P(protocol, pc2, testing::ValuesIn(checks(pc2_calls, {std::begin(pc2_own), std::end(pc2_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, hoj, testing::ValuesIn(checks(hoj_calls, {})), check_name);
INSTANTIATE_TEST_SUITE_P(protocol, judgels,
                         testing::ValuesIn(checks(judgels_calls, {std::begin(judgels_own), std::end(judgels_own)})),
                         check_name);
INSTANTIATE_TEST_SUITE_P(protocol, boca,
                         testing::ValuesIn(checks(boca_calls, {std::begin(boca_own), std::end(boca_own)})),
                         check_name);
// Outside protocol/*: the programs of other builds (Windows ones too) are
// not shell commands on this host.
INSTANTIATE_TEST_SUITE_P(template_package, boca, testing::ValuesIn(template_checks()), check_name);

}  // namespace
