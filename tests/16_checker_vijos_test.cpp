// SPDX-License-Identifier: MIT
// 16_checker_vijos as jd4 runs a custom judge.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocol_harness.h"

namespace {

// jd4's statuses (jd4/status.py).
constexpr long accepted_status = 1;
constexpr long wrong_answer_status = 2;
constexpr long system_error_status = 8;

// Feeds bytes into a FIFO from a thread, as jd4's do_input does: opened for
// writing once the judge opens it, and a reader that has gone just ends the
// feed (jd4 catches BrokenPipeError).
class fifo_feed {
public:
    fifo_feed(const std::string& path, const std::string& bytes) : bytes_(bytes) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        std::signal(SIGPIPE, SIG_IGN);
        writer_ = std::thread([this, path] {
            const int fd = open(path.c_str(), O_WRONLY);
            if (fd < 0) return;
            for (std::size_t at = 0; at < bytes_.size();) {
                const ssize_t put = write(fd, bytes_.data() + at, bytes_.size() - at);
                if (put <= 0) break;
                at += static_cast<std::size_t>(put);
            }
            close(fd);
        });
    }
    ~fifo_feed() { writer_.join(); }
    fifo_feed(const fifo_feed&) = delete;
    fifo_feed& operator=(const fifo_feed&) = delete;

private:
    std::string bytes_;
    std::thread writer_;
};

// The judge's stdout as jd4 reads it: `status, score = map(int,
// judge_stdout.split())`, two Python integers and nothing else. Anything
// else raises, and the whole submission ends in a System Error.
bool jd4_line(const std::string& out, long& status, long& score) {
    std::vector<long> numbers;
    std::size_t at = 0;
    while (at < out.size()) {
        while (at < out.size() && std::isspace(static_cast<unsigned char>(out[at])) != 0) ++at;
        if (at == out.size()) break;
        const std::size_t from = at;
        if (out[at] == '+' || out[at] == '-') ++at;
        while (at < out.size() && std::isdigit(static_cast<unsigned char>(out[at])) != 0) ++at;
        if (at == from || (at < out.size() && std::isspace(static_cast<unsigned char>(out[at])) == 0)) return false;
        numbers.push_back(std::stol(out.substr(from, at - from)));
    }
    if (numbers.size() != 2) return false;
    status = numbers[0];
    score = numbers[1];
    return true;
}

// ./foo with no arguments, as jd4's CustomJudgeCase runs the judge: the
// contestant's output on standard input, a FIFO the contestant writes into;
// the test input, CRs removed, on descriptor 3, another FIFO; stderr read
// and dropped. A non-zero exit is a System Error before anything else is
// looked at; else the stdout line gives the status and the case's score.
reply run_vijos(const judging& c) {
    const temp_dir dir;
    run_setup setup;
    std::string input;
    if (c.input.kind == file_spec::bytes) {
        input = c.input.content;
        std::string::size_type cr;
        while ((cr = input.find('\r')) != std::string::npos) input.erase(cr, 1);
        setup.fd3_path = dir.path() + "/extra";
    } else if (c.input.kind == file_spec::directory) {
        setup.fd3_path = place(dir, "extra", c.input);
    } else {
        setup.fd3_closed = true;
    }
    std::unique_ptr<fifo_feed> feed;
    if (c.input.kind == file_spec::bytes) feed.reset(new fifo_feed(setup.fd3_path, input));
    if (c.output.kind == file_spec::missing) setup.no_stdin = true;
    else if (c.output.kind == file_spec::bytes) setup.piped_input = &c.output.content;
    else setup.stdin_path = place(dir, "stdin", c.output);
    setup.work_dir = dir.path();
    const program_result r = run_program("16_checker_vijos", {}, setup);
    feed.reset();

    EXPECT_FALSE(r.feed_cut) << "the contestant met a closed pipe: jd4 judges that a Runtime Error";
    const std::string jury = one_line(r.err, "stderr");
    long status = 0;
    long score = -1;
    const bool parsed = jd4_line(r.out, status, score);
    EXPECT_TRUE(parsed) << "jd4 can't parse: " << r.out;
    if (r.status != 0) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "8 0\n");
        return {outcome::failed, jury, ""};
    }
    if (status == accepted_status) {
        EXPECT_EQ(r.out, "1 100\n");
        return {outcome::accepted, jury, ""};
    }
    EXPECT_EQ(status, wrong_answer_status) << r.out;
    EXPECT_EQ(r.out, "2 0\n");
    return {status == wrong_answer_status ? outcome::rejected : outcome::failed, jury, ""};
}

const std::vector<call> vijos_calls = {{"vijos", run_vijos}};

// Runs the judge on this test input (a regular file on fd 3) with the
// answer fed through a pipe, and these arguments.
program_result run_piped(const std::string& input, const std::string& answer, const strings& args = {},
                         const char* program = "16_checker_vijos") {
    const temp_dir dir;
    run_setup setup;
    setup.fd3_path = dir.write("input", input);
    setup.piped_input = &answer;
    return run_program(program, args, setup);
}

const check vijos_own[] = {
    {"piped_output_is_read_to_its_end", [] {
         struct early {
             const char* name;
             std::string input;
             std::string answer;
             const char* out;
         };
         const early cases[] = {
             {"2,000,000 bytes, the first no letter", ab_2_1, std::string(2000000, 'x'), "2 0\n"},
             {"a long token, a short total", ab_2_1, "aab" + std::string(2000000, 'b'), "2 0\n"},
             {"a right answer, then 2,000,000 bytes", ab_2_1, "aba\n" + std::string(2000000, 'z'), "1 100\n"},
             {"a broken test", "2 1 0", std::string(2000000, 'a'), "8 0\n"},
         };
         for (const early& e : cases) {
             const program_result r = run_piped(e.input, e.answer);
             EXPECT_EQ(r.out, e.out) << e.name;
             EXPECT_FALSE(r.feed_cut) << e.name;
         }
         // The check bites: a program that stops at its verdict cuts the feed
         // (where the tests run against one build alone, there is none).
         if (!std::filesystem::exists(program_path("16_checker_kattis"))) return;
         const temp_dir dir;
         const std::string answer = "aab" + std::string(2000000, 'b');
         run_setup setup;
         setup.piped_input = &answer;
         EXPECT_TRUE(run_program("16_checker_kattis", {dir.write("input", ab_2_1), dir.path(), dir.path()}, setup)
                         .feed_cut);
     }},
    {"arguments_are_a_system_error_that_drains_the_pipe", [] {
         // jd4 gives none: a call with some is not jd4's, and says how it is called.
         const program_result r = run_piped(ab_2_1, std::string(2000000, 'a'), {"input", "output"});
         EXPECT_EQ(r.status, 1);
         EXPECT_EQ(r.out, "8 0\n");
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 6), "usage:");
         EXPECT_FALSE(r.feed_cut);
     }},
};

class vijos : public testing::TestWithParam<check> {};

TEST_P(vijos, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, vijos,
                         testing::ValuesIn(checks(vijos_calls, {std::begin(vijos_own), std::end(vijos_own)})),
                         check_name);

}  // namespace
