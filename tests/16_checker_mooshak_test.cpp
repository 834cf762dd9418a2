// SPDX-License-Identifier: MIT
// 16_checker_mooshak as Mooshak 2 runs a dynamic corrector: the test found
// from $problem and $obtained as Mooshak lays its tests out.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

const std::string prefix = "judge error: ";

std::string after_prefix(const std::string& line) {
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

// A problem folder with one test, T1, whose data file is data, and a
// submission folder; gives the run of `corrector PROBLEM OBTAINED` there.
struct mooshak_run {
    temp_dir dir;
    std::string problem = dir.path() + "/problem";
    std::string test = problem + "/tests/T1";
    std::string submission = dir.path() + "/submission";

    mooshak_run() {
        std::filesystem::create_directories(test);
        std::filesystem::create_directories(submission);
    }
    void data(const std::string& text) const { dir.write("problem/tests/T1/.data.tcl", text); }
    program_result run(const std::string& obtained) const {
        run_setup setup;
        setup.work_dir = submission;  // ProgramAnalyzer runs a corrector in the submission's folder
        return run_program("16_checker_mooshak", {problem, obtained}, setup);
    }
};

// Mooshak's own data file for a test: its input in.txt, no output file
// (with one, Mooshak compares before the corrector runs).
const std::string data_file =
    "set Fatal {}\nset Warning {}\nset args {}\nset input in.txt\nset output {}\nset Points 0\n"
    "set context {}\nset Feedback {}\nset Show no\nset Result {}\nset Timeout {}\nset SolutionErrors {}\n"
    "set frozen false\n";

// Exit 0, 2 or 13; stderr's line the contestant's text (the observations),
// stdout's the jury's (Mooshak's log).
reply run_mooshak(const judging& c) {
    const mooshak_run m;
    m.data(data_file);
    place(m.dir, "problem/tests/T1/in.txt", c.input);
    place_jury(m.dir, c, "problem/tests/T1/out.txt");
    const std::string obtained = place(m.dir, "submission/.T1.obtained", c.output);
    const strings before = names_in(m.submission);
    const program_result r = m.run(obtained);

    EXPECT_EQ(names_in(m.submission), before);
    const outcome o = by_status(r.status, 0, 2, 13);
    const std::string contestant = one_line(r.err, "stderr");
    const std::string jury = one_line(r.out, "stdout");
    EXPECT_EQ(contestant.compare(0, prefix.size(), prefix) == 0, o == outcome::failed) << contestant;
    EXPECT_EQ(jury.compare(0, prefix.size(), prefix) == 0, o == outcome::failed) << jury;
    return {o, after_prefix(jury), after_prefix(contestant)};
}

const std::vector<call> mooshak_calls = {{"mooshak", run_mooshak}};

// The input's name in the data file as Mooshak writes and reads it: braces
// around a value with blanks, one brace off each end, any line ending, the
// last line of a name winning, a name resolved in the test's folder unless
// it is absolute.
struct data_case {
    const char* name;
    std::string data;  // "@" stands for the test's folder
    std::string input_name;
};

const data_case data_cases[] = {
    {"plain", data_file, "in.txt"},
    {"braces_around_blanks", "set input {my test.txt}\n", "my test.txt"},
    {"crlf_and_cr_lines", "set args {}\r\nset input in.txt\r\rset output {}", "in.txt"},
    {"last_line_wins", "set input first.txt\nset input second.txt\n", "second.txt"},
    {"other_names_ignored", "set inputs bad.txt\nset  input \t in.txt\nset input_file bad2.txt\n", "in.txt"},
    {"absolute_path", "set input @/abs.txt\n", "abs.txt"},
};

void expect_found(const data_case& d) {
    const mooshak_run m;
    std::string data = d.data;
    const std::size_t at = data.find('@');
    if (at != std::string::npos) data.replace(at, 1, m.test);
    m.data(data);
    m.dir.write("problem/tests/T1/" + d.input_name, ab_2_1);
    for (const char* bad : {"first.txt", "bad.txt", "bad2.txt"}) m.dir.write(std::string("problem/tests/T1/") + bad, ab_1_1);
    const program_result right = m.run(m.dir.write("submission/.T1.obtained", "aba"));
    EXPECT_EQ(right.status, 0) << d.name << ": " << right.err;
    const program_result wrong = m.run(m.dir.write("submission/.T1.obtained", "-1"));
    EXPECT_EQ(wrong.status, 2) << d.name << ": " << wrong.err;
}

// The corrector can't find the test: Requires Reevaluation, and the
// observations name no file of the jury's.
void expect_unfound(const mooshak_run& m, const std::string& obtained, const char* what) {
    const program_result r = m.run(obtained);
    EXPECT_EQ(r.status, 13) << what;
    const std::string line = one_line(r.err, "stderr");
    EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << what << ": " << line;
    EXPECT_EQ(line.find(m.problem), std::string::npos) << what << ": " << line;
}

const check mooshak_own[] = {
    {"the_test_input_named_in_the_data_file_is_found",
     [] {
         for (const data_case& d : data_cases) expect_found(d);
     }},
    {"a_students_own_test_is_its_in_file_beside_the_out_file",
     [] {
         // Mooshak names them inN.txt and their outputs outN.txt.
         const mooshak_run m;
         std::filesystem::create_directories(m.submission + "/tests");
         m.dir.write("submission/tests/in12.txt", ab_2_1);
         EXPECT_EQ(m.run(m.dir.write("submission/tests/out12.txt", "aba")).status, 0);
         EXPECT_EQ(m.run(m.dir.write("submission/tests/out12.txt", "abb")).status, 2);
     }},
    {"a_test_that_cant_be_found_is_a_judge_error",
     [] {
         const mooshak_run m;
         const std::string obtained = m.dir.write("submission/.T1.obtained", "aba");
         expect_unfound(m, obtained, "no data file");
         m.data("set output out.txt\n");
         expect_unfound(m, obtained, "no input line");
         m.data("set input {}\n");
         expect_unfound(m, obtained, "an empty input");
         m.data("set input in.txt\n");
         expect_unfound(m, obtained, "no input file");
         m.dir.write("problem/tests/T1/in.txt", ab_2_1);
         expect_unfound(m, m.dir.write("submission/answer.txt", "aba"), "not a test's output name");
         expect_unfound(m, m.dir.write("submission/out1x.txt", "aba"), "not a student test's output name");
         EXPECT_EQ(m.run(obtained).status, 0) << "all in place";
     }},
    {"short_command_line_is_a_judge_error",
     [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_mooshak", {dir.path()});
         EXPECT_EQ(r.status, 13);
         EXPECT_EQ(one_line(r.err, "stderr"), "judge error: this test can't be judged");
         EXPECT_EQ(one_line(r.out, "stdout").substr(0, 19), "judge error: usage:");
     }},
};

class mooshak : public testing::TestWithParam<check> {};

TEST_P(mooshak, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, mooshak,
                         testing::ValuesIn(checks(mooshak_calls, {std::begin(mooshak_own), std::end(mooshak_own)})),
                         check_name);

}  // namespace
