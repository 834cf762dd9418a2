// SPDX-License-Identifier: MIT
// The protocol programs against a hostile world on their output side: a
// standard output or error whose reader is gone, a full device, a file-size
// limit, a 16 KiB stack, a symlink planted where a message goes, and a strict
// filter that allows each program only the writes of its own protocol. Every
// run must end with the right verdict or the protocol's failure status, and
// never by a signal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_files.h"
#include "verdict_table.h"

namespace {

using strings = std::vector<std::string>;

// Where a program's standard output or error goes.
enum class sink { null, broken_pipe, dev_full, file };

struct world {
    std::string in = "/dev/null";  // standard input's path
    std::string fd3;               // descriptor 3's path, or none (jd4 hands the test input there)
    sink out = sink::null;
    sink err = sink::null;
    rlim_t fsize = RLIM_INFINITY;  // RLIMIT_FSIZE, bytes
    rlim_t stack = 0;              // RLIMIT_STACK, bytes; 0 leaves it
    bool fixed_layout = false;     // address randomization off, so that the stack's top is the same every run
    std::size_t env_bytes = 0;     // the size of the one environment variable, or no environment at all
    strings sandbox;               // the launcher's options, or none for no filter
};

// How a run ended: its exit status, or the signal that ended it.
struct ending {
    int status = -1;
    int signal = 0;
};

std::ostream& operator<<(std::ostream& os, const ending& e) {
    if (e.signal != 0) return os << "killed by signal " << e.signal << " (" << strsignal(e.signal) << ")";
    return os << "exit status " << e.status;
}

// Opens what a sink stands for in the child, as descriptor fd.
bool aim(int fd, sink s, const std::string& file, int broken_pipe) {
    int target = -1;
    switch (s) {
        case sink::null: target = open("/dev/null", O_WRONLY); break;
        case sink::dev_full: target = open("/dev/full", O_WRONLY); break;
        case sink::file: target = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); break;
        case sink::broken_pipe: target = dup(broken_pipe); break;
    }
    return target >= 0 && dup2(target, fd) == fd;
}

// Runs argv in dir in the world w. The child gets the default SIGPIPE
// disposition, as a judge's child does, whatever this process has.
ending run_in(const world& w, const std::string& dir, const strings& args) {
    strings argv_strings;
#ifdef SANDBOX_RUN
    if (!w.sandbox.empty()) {
        argv_strings.push_back(SANDBOX_RUN);
        argv_strings.insert(argv_strings.end(), w.sandbox.begin(), w.sandbox.end());
        argv_strings.push_back("--");
    }
#endif
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) return {};
    close(fds[0]);  // a pipe with no reader: the first write meets EPIPE, or SIGPIPE
    const std::string out_file = dir + "/stdout.txt";
    const std::string err_file = dir + "/stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        const rlimit fsize{w.fsize, w.fsize};
        const rlimit stack{w.stack, w.stack};
        const bool ready = chdir(dir.c_str()) == 0 && aim(1, w.out, out_file, fds[1]) &&
                           aim(2, w.err, err_file, fds[1]) && dup2(open(w.in.c_str(), O_RDONLY), 0) == 0 &&
                           (w.fd3.empty() || dup2(open(w.fd3.c_str(), O_RDONLY), 3) == 3) &&
                           setrlimit(RLIMIT_FSIZE, &fsize) == 0 && (w.stack == 0 || setrlimit(RLIMIT_STACK, &stack) == 0);
        // No environment, as a judge's sandbox gives, or one of a given
        // size: a 16 KiB stack holds the environment's strings too, and a
        // static C library's start-up needs most of what is left once they
        // pass about 2 KiB.
        std::string padding = "PADDING=" + std::string(w.env_bytes, 'x');
        char* env[] = {w.env_bytes > 0 ? &padding[0] : nullptr, nullptr};
        if (ready && w.fixed_layout && personality(ADDR_NO_RANDOMIZE) == -1) _exit(126);
        if (ready) execve(argv[0], argv.data(), env);
        _exit(126);
    }
    close(fds[1]);
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return {};
    ending e;
    if (WIFEXITED(wstatus)) e.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) e.signal = WTERMSIG(wstatus);
    return e;
}

// One protocol program, how its judge calls it and where its verdict goes.
struct protocol {
    const char* name;
    // The arguments for the files in the run's directory dir: "input" the
    // test input, "user_out" the answer, "jury" the jury's answer.
    std::function<strings(const std::string& dir)> args;
    bool stdin_answer;  // the answer comes on standard input
    int accepted;
    int rejected;
    int failed;
    bool score_on_stdout;  // the verdict is lost, and so must be a failure, when standard output is
    bool writes_files;     // message, score or result files, which a file-size limit stops
    strings sandbox;       // the filter's options that allow its own writes
    // The verdict and its message go out in one write, which a file-size
    // limit shorter than both cuts: Judgels reads the scorer's output from a file.
    bool verdict_with_message = false;
    bool input_on_fd3 = false;  // the test input comes on descriptor 3, no argument names it
    int broken = -1;            // the status for a judge error (a broken test, a failed read), when not failed's
};

const strings streams_only{"--write", "--signals"};

// TIOJ's META in the run's directory d, naming its input and user_out; its path.
std::string tioj_meta(const std::string& d) {
    const std::string meta = d + "/meta";
    std::FILE* f = std::fopen(meta.c_str(), "wb");
    if (f == nullptr) return meta;
    std::fprintf(f, "{\"answer_file\":\"%s/jury\",\"input_file\":\"%s/input\",\"user_output_file\":\"%s/user_out\"}",
                 d.c_str(), d.c_str(), d.c_str());
    std::fclose(f);
    return meta;
}
const strings with_files{"--write", "--create", "--signals"};

const std::vector<protocol>& protocols() {
    static const std::vector<protocol> all = {
        {"16_checker_testlib", [](const std::string& d) { return strings{d + "/input", d + "/user_out", d + "/jury"}; },
         false, 0, 1, 3, false, false, streams_only},
        {"16_checker_testlib",
         [](const std::string& d) {
             return strings{d + "/input", d + "/user_out", d + "/jury", d + "/result", "-appes"};
         },
         false, 0, 1, 3, false, true, with_files},
        {"16_checker_kattis", [](const std::string& d) { return strings{d + "/input", d + "/jury", d}; }, true, 42, 43,
         1, false, true, with_files},
        {"16_checker_cms", [](const std::string& d) { return strings{d + "/input", d + "/jury", d + "/user_out"}; },
         false, 0, 0, 1, true, false, streams_only},
        {"16_checker_dmoj", [](const std::string& d) { return strings{d + "/input", d + "/user_out", d + "/jury"}; },
         false, 0, 1, 3, false, false, streams_only},
        {"16_checker_hustoj", [](const std::string& d) { return strings{d + "/input", d + "/jury", d + "/user_out"}; },
         false, 0, 1, 1, false, false, streams_only},
        {"16_checker_lemon",
         [](const std::string& d) {
             return strings{d + "/input", d + "/user_out", d + "/jury", "10", d + "/score", d + "/message"};
         },
         false, 0, 0, 1, false, true, with_files},
        {"16_checker_syzoj", [](const std::string&) { return strings{}; }, false, 0, 0, 1, true, false, streams_only},
        {"16_checker_pc2", [](const std::string& d) { return strings{d + "/input", d + "/jury", d}; }, true, 42, 43, 1,
         false, true, with_files},
        {"16_checker_boca", [](const std::string& d) { return strings{d + "/user_out", d + "/jury", d + "/input"}; },
         false, 4, 6, 43, false, false, streams_only},
        {"16_checker_judgels", [](const std::string& d) { return strings{d + "/input", d + "/jury", d + "/user_out"}; },
         false, 0, 0, 1, true, false, streams_only, true},
        {"16_checker_sharif", [](const std::string& d) { return strings{d + "/input", d + "/jury", d + "/user_out"}; },
         false, 0, 1, 1, false, false, streams_only},
        {"16_checker_tps", [](const std::string& d) { return strings{d + "/input", d + "/jury", d + "/user_out"}; },
         false, 0, 0, 1, true, false, streams_only},
        // A problem's test as Mooshak lays it out, the input named in its
        // data file, the output at .TEST.obtained.
        {"16_checker_mooshak",
         [](const std::string& d) {
             std::filesystem::create_directories(d + "/tests/t1");
             std::ofstream(d + "/tests/t1/.data.tcl") << "set input ../../input\n";
             std::filesystem::create_symlink(d + "/user_out", d + "/.t1.obtained");
             return strings{d, d + "/.t1.obtained"};
         },
         false, 0, 2, 13, false, false, streams_only},
        // TIOJ reads the verdict, EE for a broken test, from a file: exit 0
        // with it, 1 only when it can't be written.
        {"16_checker_tioj", [](const std::string& d) { return strings{tioj_meta(d)}; }, false, 0, 0, 1, true, false,
         streams_only, true, false, 0},
        {"16_checker_vijos", [](const std::string&) { return strings{}; }, true, 0, 0, 1, true, false, streams_only,
         false, true},
    };
    return all;
}

// The status p ends with on a judge error: TIOJ's is a verdict, EE, with exit 0.
int judge_error(const protocol& p) { return p.broken >= 0 ? p.broken : p.failed; }

// Runs p in a fresh directory on the test input and the answer at these
// paths, linked in under the names SYZOJ's files have.
ending run_protocol(const protocol& p, world w, const std::string& input, const std::string& answer) {
    const temp_dir dir;
    const std::string& d = dir.path();
    if (symlink(input.c_str(), (d + "/input").c_str()) != 0 || symlink(answer.c_str(), (d + "/user_out").c_str()) != 0) {
        ADD_FAILURE() << "can't link the files into " << d;
        return {};
    }
    dir.write("jury", "zz\n");
    if (p.stdin_answer) w.in = answer;
    if (p.input_on_fd3) w.fd3 = input;
    strings args{program_path(p.name)};
    const strings more = p.args(d);
    args.insert(args.end(), more.begin(), more.end());
    return run_in(w, d, args);
}

// The test a 2, b 1 and its right and wrong answers, in one directory.
struct small_test {
    temp_dir dir;
    std::string input = dir.write("input", ab_2_1);
    std::string right = dir.write("right", "aba");
    std::string wrong = dir.write("wrong", "abb");
    std::string broken = dir.write("broken", "2 1 0");
};

void PrintTo(const protocol& p, std::ostream* os) { *os << p.name << (p.writes_files ? " (files)" : ""); }

std::string protocol_name(const testing::TestParamInfo<protocol>& info) {
    std::string name = std::string(info.param.name).substr(11);  // after "16_checker_"
    return info.param.writes_files && name == "testlib" ? "testlib_result_file" : name;
}

class output : public testing::TestWithParam<protocol> {};

// The status a run must end with: the verdict, unless the channel that
// carries it failed.
int expected(const protocol& p, bool accepted, bool verdict_lost) {
    if (verdict_lost) return p.failed;
    return accepted ? p.accepted : p.rejected;
}

TEST_P(output, failing_streams_and_files_end_with_a_status) {
    const protocol& p = GetParam();
    struct fault {
        const char* name;
        world w;
        bool loses_verdict;
    };
    world dead_out;
    dead_out.out = sink::broken_pipe;
    world dead_err;
    dead_err.err = sink::broken_pipe;
    world full_out;
    full_out.out = sink::dev_full;
    world full_err;
    full_err.err = sink::dev_full;
    world no_bytes;
    no_bytes.out = no_bytes.err = sink::file;
    no_bytes.fsize = 0;
    world ten_bytes = no_bytes;
    ten_bytes.fsize = 10;
    const fault faults[] = {
        {"stdout a pipe with no reader", dead_out, p.score_on_stdout},
        {"stderr a pipe with no reader", dead_err, false},
        {"stdout /dev/full", full_out, p.score_on_stdout},
        {"stderr /dev/full", full_err, false},
        {"RLIMIT_FSIZE 0", no_bytes, p.score_on_stdout || p.writes_files},
        // The messages are longer than 10 bytes; a score alone is not.
        {"RLIMIT_FSIZE 10", ten_bytes, p.writes_files || p.verdict_with_message},
    };
    const small_test t;
    for (const fault& f : faults) {
        for (const bool accepted : {true, false}) {
            const ending e = run_protocol(p, f.w, t.input, accepted ? t.right : t.wrong);
            EXPECT_EQ(e.signal, 0) << f.name << ": " << e;
            EXPECT_EQ(e.status, expected(p, accepted, f.loses_verdict))
                << f.name << (accepted ? ", accepted answer" : ", rejected answer");
        }
    }
}

// One 10,000,001-letter palindrome and its counts, made once.
struct long_test {
    temp_dir dir;
    std::string text = palindrome_of(10000001);
    std::string input = dir.write("input", counts_of(text));
    std::string right = dir.write("right", text);
    std::string wrong = dir.write("wrong", with_changed(text, text.size() - 2));
};
const long_test& ten_million() {
    static const std::unique_ptr<long_test> t(new long_test);
    return *t;
}

// Whether this suite is built with AddressSanitizer, and so the programs
// too: its frames need more stack than a judge's small limits give.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// fprintf on unbuffered stderr takes about 12 KiB of stack in static glibc,
// and the kernel moves the stack's top by up to 8 KiB: a 16 KiB stack must
// still do, run after run, on a small test and on a long answer.
TEST_P(output, right_on_a_16_kib_stack) {
    if (sanitized) GTEST_SKIP() << "the sanitizers' own frames need more stack";
    const protocol& p = GetParam();
    world w;
    w.stack = 16 * 1024;
    // A few KB of environment, as a judge may pass, where the program is
    // static: a dynamic one's loader takes that room for itself.
    if (!is_dynamic(program_path(p.name))) w.env_bytes = 2048;
    const small_test t;
    const long_test& l = ten_million();
    for (int run = 0; run < 200; ++run) {
        const bool accepted = run % 2 == 0;
        const bool small = run % 4 < 2;
        const ending e = run_protocol(p, w, small ? t.input : l.input,
                                      small ? (accepted ? t.right : t.wrong) : (accepted ? l.right : l.wrong));
        ASSERT_EQ(e.signal, 0) << "run " << run << ": " << e;
        ASSERT_EQ(e.status, expected(p, accepted, false)) << "run " << run;
    }
}

// With the stack's top fixed and no environment, the whole run of a small
// test, the C library's start-up included, fits in one 4 KiB page: the
// limit below allows one page and no more. The texts are put together
// without printf, whose frames alone would take a page.
TEST_P(output, a_small_test_in_one_page_of_stack) {
    if (sanitized) GTEST_SKIP() << "the sanitizers' own frames need more stack";
    const protocol& p = GetParam();
    if (is_dynamic(program_path(p.name))) GTEST_SKIP() << "linked dynamically; the loader's own start-up takes a page";
    world w;
    w.stack = 6 * 1024;
    w.fixed_layout = true;
    const small_test t;
    const struct {
        const std::string& input;
        const std::string& answer;
        int status;
    } runs[] = {{t.input, t.right, p.accepted},
                {t.input, t.wrong, p.rejected},
                {t.broken, t.right, judge_error(p)}};
    for (const auto& r : runs) {
        const ending e = run_protocol(p, w, r.input, r.answer);
        EXPECT_EQ(e.signal, 0) << e;
        EXPECT_EQ(e.status, r.status);
    }
}

// The same for the silent checker and the input validators, which read the
// test on standard input (task-maker's names it): 0 or 42 for a sound one.
TEST(one_page_of_stack, silent_checker_and_validators) {
    if (sanitized) GTEST_SKIP() << "the sanitizers' own frames need more stack";
    world w;
    w.stack = 6 * 1024;
    w.fixed_layout = true;
    const small_test t;
    const temp_dir dir;
    const std::string& d = dir.path();
    const struct {
        strings args;
        std::string in;
        int status;
    } runs[] = {
        {{program_path("16_checker"), t.input, t.right}, "/dev/null", 0},
        {{program_path("16_checker"), t.input, t.wrong}, "/dev/null", 1},
        {{program_path("16_validator")}, t.input, 0},
        {{program_path("16_validator")}, t.broken, 3},
        {{program_path("16_validator_kattis")}, t.input, 42},
        {{program_path("16_validator_kattis")}, t.broken, 43},
        {{program_path("16_validator_ejudge")}, t.input, 0},
        {{program_path("16_validator_ejudge")}, t.broken, 1},
        {{program_path("16_validator_taskmaker"), t.input, "1"}, "/dev/null", 0},
        {{program_path("16_validator_taskmaker"), t.broken, "1"}, "/dev/null", 1},
    };
    for (const auto& r : runs) {
        if (is_dynamic(r.args[0])) continue;  // the loader's own start-up takes a page
        w.in = r.in;
        const ending e = run_in(w, d, r.args);
        EXPECT_EQ(e.signal, 0) << r.args[0] << " on " << r.in << ": " << e;
        EXPECT_EQ(e.status, r.status) << r.args[0] << " on " << r.in;
    }
}

// Under a filter that allows the start-up and reading calls and only the
// writes of this protocol: no ioctl, no other file opened for writing.
TEST_P(output, only_its_own_writes_under_a_filter) {
#ifndef SANDBOX_RUN
    GTEST_SKIP() << "built without libseccomp: no launcher";
#else
    const protocol& p = GetParam();
    if (is_dynamic(program_path(p.name))) GTEST_SKIP() << "linked dynamically; the filter holds the static build";
#if defined(CHECKER_STDIO)
    // jd4 filters no calls; the POSIX build takes descriptor 3 as it is.
    if (p.input_on_fd3) GTEST_SKIP() << "the stdio build takes descriptor 3 with fdopen, which asks fcntl";
#endif
    world w;
    w.sandbox = p.sandbox;
    const small_test t;
    for (const sink s : {sink::null, sink::file}) {
        w.out = w.err = s;
        for (const bool accepted : {true, false}) {
            const ending e = run_protocol(p, w, t.input, accepted ? t.right : t.wrong);
            EXPECT_EQ(e.signal, 0) << e;
            EXPECT_EQ(e.status, expected(p, accepted, false)) << (accepted ? "accepted answer" : "rejected answer");
        }
        // A broken test: the failure status, under the same filter.
        const ending e = run_protocol(p, w, t.broken, t.right);
        EXPECT_EQ(e.signal, 0) << e;
        EXPECT_EQ(e.status, judge_error(p)) << "broken test";
    }
    // The filter bites: without the signal calls the program is killed.
    w.sandbox.pop_back();
    EXPECT_EQ(run_protocol(p, w, t.input, t.right).signal, SIGSYS);
#endif
}

// Reading the answer at an offset fails: a judge error, for a short answer
// whose verdict needs only the byte after it for the jury's line, and for
// a long one whose far end the scan reads so.
TEST_P(output, a_failed_read_at_an_offset_is_a_judge_error) {
#if !defined(SANDBOX_RUN) || defined(CHECKER_STDIO)
    GTEST_SKIP() << "no launcher, or a build that reads the far end with read, not pread64";
#else
    const protocol& p = GetParam();
    if (is_dynamic(program_path(p.name))) GTEST_SKIP() << "linked dynamically; the filter holds the static build";
    world w;
    w.sandbox = p.sandbox;
    w.sandbox.insert(w.sandbox.end(), {"--fail", "pread64:EIO"});
    const temp_dir dir;
    const std::string long_one = palindrome_of(140000);
    const std::pair<std::string, std::string> cases[] = {
        {counts({{'a', 2}}), "aa"},
        {counts({{'a', 1}}), "a"},
        {counts_of(long_one), long_one},
    };
    for (const auto& c : cases) {
        const ending e = run_protocol(p, w, dir.write("input", c.first), dir.write("answer", c.second));
        EXPECT_EQ(e.signal, 0) << e;
        EXPECT_EQ(e.status, judge_error(p)) << c.second.size() << " letters";
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(faults, output, testing::ValuesIn(protocols()), protocol_name);

// A symlink planted where the message goes is not followed: its target
// keeps its bytes, and the run ends with the failure status.
TEST(output_files, a_symlinked_message_file_is_not_followed) {
    const temp_dir dir;
    const std::string target = dir.write("target", "keep me\n");
    const std::string feedback = dir.path() + "/feedback";
    ASSERT_EQ(mkdir(feedback.c_str(), 0755), 0);
    ASSERT_EQ(symlink(target.c_str(), (feedback + "/judgemessage.txt").c_str()), 0);
    world w;
    w.in = dir.write("output", "aba");
    const ending e = run_in(w, dir.path(), {program_path("16_checker_kattis"), dir.write("input", ab_2_1), w.in, feedback});
    EXPECT_EQ(e.signal, 0) << e;
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(read_file(target), "keep me\n");
}

// Lemon's score is written last and only once the message is: a message
// that can't be written leaves no score file, and a score file that can't be
// written is not left half written. A device handed in as the score file
// is written to, never removed.
TEST(output_files, lemon_leaves_no_score_without_its_message) {
    const std::string lemon = program_path("16_checker_lemon");
    {
        const temp_dir dir;
        const ending e = run_in({}, dir.path(), {lemon, dir.write("input", ab_2_1), dir.write("output", "aba"), dir.path() + "/jury",
                                                 "10", dir.path() + "/score", dir.path() + "/no/message"});
        EXPECT_EQ(e.status, 1) << e;
        EXPECT_EQ(read_file(dir.path() + "/score"), "<missing>");
    }
    {
        const temp_dir dir;
        const ending e = run_in({}, dir.path(), {lemon, dir.write("input", ab_2_1), dir.write("output", "aba"), dir.path() + "/jury",
                                                 "10", "/dev/full", dir.path() + "/message"});
        EXPECT_EQ(e.status, 1) << e;
        struct stat st {};
        EXPECT_EQ(stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    {
        // A file-size limit that lets the score's digits through but not the message.
        const temp_dir dir;
        world w;
        w.fsize = 10;
        const ending e = run_in(w, dir.path(), {lemon, dir.write("input", ab_2_1), dir.write("output", "aba"), dir.path() + "/jury",
                                                "10", dir.path() + "/score", dir.path() + "/message"});
        EXPECT_EQ(e.status, 1) << e;
        EXPECT_EQ(read_file(dir.path() + "/score"), "<missing>");
        EXPECT_EQ(read_file(dir.path() + "/message"), "<missing>");
    }
}

// A result file the judge left from an earlier run is replaced: it holds
// the new message alone, or, when that can't be written whole, nothing.
TEST(output_files, an_existing_result_file_is_replaced) {
    const std::string testlib = program_path("16_checker_testlib");
    const auto run = [&](const temp_dir& dir, const world& w) {
        return run_in(w, dir.path(), {testlib, dir.write("input", ab_2_1), dir.write("output", "a b"),
                                      dir.path() + "/jury", dir.path() + "/result"});
    };
    const temp_dir fresh;
    EXPECT_EQ(run(fresh, {}).status, 1);
    const std::string message = read_file(fresh.path() + "/result");
    ASSERT_GT(message.size(), 10U);
    ASSERT_LT(message.size(), 120U);
    {
        const temp_dir dir;
        dir.write("result", std::string(120, 'x'));
        EXPECT_EQ(run(dir, {}).status, 1);
        EXPECT_EQ(read_file(dir.path() + "/result"), message);
    }
    {
        const temp_dir dir;
        dir.write("result", std::string(120, 'x'));
        world w;
        w.fsize = 10;
        EXPECT_EQ(run(dir, w).status, 3);
        EXPECT_EQ(read_file(dir.path() + "/result"), "");
    }
}

}  // namespace
