// SPDX-License-Identifier: MIT
// 16_checker_pc2 as PC^2 runs a CLICS validator.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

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
    // "accepted" in any case is PC^2's Yes; any other text must name a judgement.
    const std::string judgement = as_pc2_reads(feedback + "/judgement.txt");
    EXPECT_EQ(one_line(read_file(feedback + "/judgement.txt"), "judgement.txt"), judgement) << "nothing to trim";
    outcome o = outcome::failed;
    if (judgement == "accepted" && r.status == 42) o = outcome::accepted;
    if (judgement == rejection && r.status == 43) o = outcome::rejected;
    EXPECT_NE(o, outcome::failed) << "status " << r.status << " with the judgement \"" << judgement << "\"";
    return {o, details, ""};
}

const std::vector<call> pc2_calls = {
    {"pc2", [](const judging& c) { return run_pc2(c, {}, "No - Wrong Answer"); }},
    {"judgement named", [](const judging& c) { return run_pc2(c, {"Wrong", "Answer"}, "Wrong Answer"); }},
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
    {"a_socket_is_read_to_its_end_as_a_pipe_is", [] {
         if (windows_build()) GTEST_SKIP() << "Wine gives a Windows program no Unix socket";
         // Far more than a socket's buffer holds, after an early verdict.
         const std::string answer = "aab" + std::string(2000000, 'b');
         const temp_dir dir;
         run_setup setup;
         setup.piped_input = &answer;
         setup.socket = true;
         const program_result r = run_pc2_on(dir, ab_2_1, setup);
         EXPECT_EQ(r.status, 43);
         EXPECT_FALSE(r.feed_cut);
     }},
    {"failures_read_the_pipe_to_its_end_too", [] {
         const std::string answer(2000000, 'a');
         run_setup setup;
         setup.piped_input = &answer;
         // No feedback folder, or not even the jury's answer.
         for (const bool with_answer : {false, true}) {
             const temp_dir dir;
             strings args{dir.write("input", ab_2_1)};
             if (with_answer) args.push_back(dir.write("answer", "aba"));
             const program_result r = run_program("16_checker_pc2", args, setup);
             EXPECT_EQ(r.status, 1) << with_answer;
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

class pc2 : public testing::TestWithParam<check> {};

TEST_P(pc2, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, pc2,
                         testing::ValuesIn(checks(pc2_calls, {std::begin(pc2_own), std::end(pc2_own)})), check_name);

}  // namespace
