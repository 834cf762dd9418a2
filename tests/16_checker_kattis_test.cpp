// SPDX-License-Identifier: MIT
// 16_checker_kattis as Kattis and DOMjudge call an output validator.

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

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

const std::vector<call> kattis_calls = {
    {"output from a file", [](const judging& c) { return run_kattis(c, false, "16_checker_kattis", view::jury); }},
    {"output from a pipe", [](const judging& c) { return run_kattis(c, true, "16_checker_kattis", view::jury); }},
    {"contestant build",
     [](const judging& c) { return run_kattis(c, false, "16_checker_kattis_contestant", view::contestant); }},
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
    {"output_file_on_stdin_is_read_as_a_file", [] {
         // Several faults: a file is judged outside in, a stream front to
         // back, and they name different ones. Standard input a file at its
         // start is a file.
         const temp_dir dir;
         const std::string input = dir.write("input", counts({{'a', 5}}));
         const std::string output = dir.write("output", "a{aab");
         std::filesystem::create_directory(dir.path() + "/feedback");
         run_setup setup;
         setup.stdin_path = output;
         const program_result r =
             run_program("16_checker_kattis", {input, dir.path() + "/answer", dir.path() + "/feedback"}, setup);
         EXPECT_EQ(r.status, 43);
         const std::string as_a_file = judge(input.c_str(), output.c_str()).jury.text;
         EXPECT_EQ(one_line(read_file(dir.path() + "/feedback/judgemessage.txt"), "judgemessage.txt"), as_a_file);
     }},
    {"backslash_ends_no_folder_name", [] {
         if (windows_build()) GTEST_SKIP() << "a backslash separates there";
         // On POSIX "fb\\" is a folder's whole name: the messages go inside it.
         const temp_dir dir;
         const std::string feedback = dir.path() + "/fb\\";
         std::filesystem::create_directory(feedback);
         EXPECT_EQ(run_kattis_on_aba(dir, {feedback}).status, 42);
         EXPECT_EQ(names_in(feedback), (strings{"judgemessage.txt", "teammessage.txt"}));
         EXPECT_EQ(names_in(dir.path()), with(just_the_pair, {"fb\\"}));
     }},
    {"short_command_line_fails", [] {
         const temp_dir dir;
         EXPECT_EQ(run_kattis_on_aba(dir, {}).status, 1);
     }},
};

class kattis : public testing::TestWithParam<check> {};

TEST_P(kattis, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, kattis,
                         testing::ValuesIn(checks(kattis_calls, {std::begin(kattis_own), std::end(kattis_own)})),
                         check_name);

}  // namespace
