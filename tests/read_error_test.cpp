// SPDX-License-Identifier: MIT
// A read error is never a verdict. Each program runs once to count the
// read and pread64 calls it makes on a case, then once more for each of
// them with that one call failing with EIO: the silent checker must reject,
// a protocol program give its judge error, a validator its status for an
// input it can't read. One run more, past the last read, must still give
// the case's own verdict, so that the count is the whole run's.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_files.h"
#include "verdict_table.h"

namespace {

using strings = std::vector<std::string>;

// A test input and an answer, and whether the answer is right.
struct read_case {
    const char* name;
    std::string input;
    std::string answer;
    bool accepted;
};

// Short answers, read in one block, and long ones: 140,001 letters read
// in three blocks from a pipe, and from both ends of a file. Every rule,
// and a rejection at each place a scan can stop. A read that fails after
// the answer's first bytes are held leaves them to be judged: the short
// ones catch a check for it left out.
const std::vector<read_case>& cases() {
    static const std::vector<read_case> all = [] {
        const std::string text = palindrome_of(140001);
        const std::string input = counts_of(text);
        const std::size_t n = text.size();
        return std::vector<read_case>{
            {"nothing counted, no token", all_zero, "", true},
            {"no token", ab_2_1, " \n", false},
            {"-1 where none exists", ab_1_1, "-1", true},
            {"-1 where a palindrome exists", ab_2_1, "-1\n", false},
            {"a word where none exists", ab_1_1, "ab", false},
            {"palindrome", ab_2_1, "aba\n", true},
            // One letter: no pairs, only the middle, which the first read holds.
            {"one letter", counts({{'a', 1}}), "a", true},
            {"one letter, not a letter", counts({{'a', 1}}), "A", false},
            {"pair differs", ab_2_1, "abb", false},
            {"ends early", ab_2_1, "ab", false},
            {"middle not a letter", ab_2_1, "a-a", false},
            {"tally differs", ab_2_1, "bab", false},
            {"long palindrome", input, text, true},
            {"long, after 70,000 blanks", ab_2_1, std::string(70000, ' ') + "aba", true},
            {"a long test input, its counts after 70,000 blanks", std::string(70000, ' ') + ab_2_1, "aba", true},
            {"long, -1 with 140,000 leading zeros", ab_1_1, "-" + std::string(140000, '0') + "1", true},
            {"long, a number of 140,000 digits", ab_1_1, "-" + std::string(140000, '1'), false},
            {"long, differs in the first block", input, with_changed(text, 3), false},
            {"long, differs past the first block", input, with_changed(text, 66000), false},
            {"long, differs near the far end", input, with_changed(text, n - 2), false},
            {"long, middle not a letter", input, with_space(text, n / 2), false},
            {"long, tally differs", input, with_changed(text, n / 2), false},
            {"long, ends early", input, text.substr(0, 100000), false},
            // Read blocks that start before the token: the reasons read on
            // from a fault past the block that holds it.
            {"long, after 6 blanks, differs in the first block", input, "      " + with_changed(text, 3), false},
            {"long, after 6 blanks, a space in the first block", input, "      " + with_space(text, 3), false},
            {"long, after 6 blanks, a capital in the first block", input, "      " + text.substr(0, 3) + "A" + text.substr(4),
             false},
            // The front half two whole blocks: the middle letter is a read of its own.
            {"long, the middle past the front blocks", counts_of(palindrome_of(131073)), palindrome_of(131073), true},
        };
    }();
    return all;
}

// One program, how its judge calls it, and how its verdict shows.
struct program {
    const char* name;
    // Its arguments for the files in the run's directory d: "input" the test
    // input, "user_out" the answer, "jury" the jury's answer.
    strings (*args)(const std::string& d);
    bool stdin_answer;  // the answer comes on standard input
    int accepted;
    int rejected;
    int failed;
    strings sandbox;  // the launcher's options that allow its own writes
    // Where accepted and rejected exit alike: the file in d ("stdout" for
    // standard output) whose first bytes say which it was.
    const char* verdict_in = nullptr;
    const char* accepted_says = nullptr;
    const char* rejected_says = nullptr;
    // Where a rejection exits as the judge error does: how standard error
    // (or, with says_on_stdout, standard output) begins on the error.
    const char* failed_says = nullptr;
    bool says_on_stdout = false;
};

const strings streams_only{"--write", "--signals"};
const strings with_files{"--write", "--create", "--signals"};

strings in_ans(const std::string& d) { return {d + "/input", d + "/user_out"}; }
strings in_ans_jury(const std::string& d) { return {d + "/input", d + "/user_out", d + "/jury"}; }
strings in_jury_ans(const std::string& d) { return {d + "/input", d + "/jury", d + "/user_out"}; }
strings in_jury_dir(const std::string& d) { return {d + "/input", d + "/jury", d}; }

const std::vector<program>& programs() {
    static const std::vector<program> all = {
        {"16_checker", in_ans, false, 0, 1, 1, {}},
        {"16_checker_testlib", in_ans_jury, false, 0, 1, 3, streams_only},
        {"16_checker_kattis", in_jury_dir, true, 42, 43, 1, with_files},
        {"16_checker_cms", in_jury_ans, false, 0, 0, 1, streams_only, "stdout", "1.0\n", "0.0\n"},
        {"16_checker_dmoj", in_ans_jury, false, 0, 1, 3, streams_only},
        {"16_checker_hustoj", in_jury_ans, false, 0, 1, 1, streams_only, nullptr, nullptr, nullptr, "judge error: "},
        {"16_checker_lemon",
         [](const std::string& d) {
             return strings{d + "/input", d + "/user_out", d + "/jury", "10", d + "/score", d + "/message"};
         },
         false, 0, 0, 1, with_files, "score", "10\n", "0\n"},
        {"16_checker_syzoj", [](const std::string&) { return strings{}; }, false, 0, 0, 1, streams_only, "stdout",
         "100\n", "0\n"},
        {"16_checker_pc2", in_jury_dir, true, 42, 43, 1, with_files},
        {"16_checker_boca", [](const std::string& d) { return strings{d + "/user_out", d + "/jury", d + "/input"}; },
         false, 4, 6, 43, streams_only},
        {"16_checker_judgels", in_jury_ans, false, 0, 0, 1, streams_only, "stdout", "AC\n", "WA\n"},
        {"16_checker_sharif", in_jury_ans, false, 0, 1, 1, streams_only, nullptr, nullptr, nullptr, "judge error: ",
         true},
        {"16_checker_tps", in_jury_ans, false, 0, 0, 1, streams_only, "stdout", "1\n", "0\n"},
        // A problem's test as Mooshak lays it out: the input named in the
        // test's data file, the output at .TEST.obtained.
        {"16_checker_mooshak",
         [](const std::string& d) {
             std::error_code again;  // made on the first run in d, there on the next
             std::filesystem::create_directories(d + "/tests/t1");
             std::ofstream(d + "/tests/t1/.data.tcl") << "set input ../../input\n";
             std::filesystem::create_symlink(d + "/user_out", d + "/.t1.obtained", again);
             return strings{d, d + "/.t1.obtained"};
         },
         false, 0, 2, 13, streams_only},
    };
    return all;
}

void PrintTo(const program& p, std::ostream* os) { *os << p.name; }

// How a run under the launcher ended, and what it left.
struct run {
    int status = -1;       // the exit status, -1 when killed
    long reads = -1;       // the read and pread64 calls it made, as the launcher counted them
    std::string out;       // its standard output
    std::string err;       // its standard error
    std::string verdict;   // the file its verdict shows in, when it has one
};

const std::string launcher =
#ifdef SANDBOX_RUN
    SANDBOX_RUN;
#else
    "";
#endif

// Standard input on a pipe that holds all of bytes already and is closed
// behind them, so that each read takes a whole block or what is left: the
// reads are the same, run after run. -1 when it can't be made so.
int filled_pipe(const std::string& bytes) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    const bool roomy = fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(bytes.size() + 4096)) >= static_cast<int>(bytes.size());
    std::size_t put = 0;
    while (roomy && put < bytes.size()) {
        const ssize_t n = write(fds[1], bytes.data() + put, bytes.size() - put);
        if (n <= 0) break;
        put += static_cast<std::size_t>(n);
    }
    close(fds[1]);
    if (put == bytes.size()) return fds[0];
    close(fds[0]);
    return -1;
}

// How standard input comes: a file, a filled pipe, or a socket whose every
// read takes one byte, a record of its own, so that a read can fail after
// any byte of it.
enum class feed { file, pipe, bytewise };

const char* feed_name(feed f) {
    return f == feed::file ? "from a file" : f == feed::pipe ? "piped" : "a byte a read";
}

// A socket that hands a reader bytes one record, and one byte, a read:
// sent by a process of its own as they are read. -1 when it can't be made.
int bytewise_socket(const std::string& bytes, pid_t& sender) {
    int sv[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return -1;
    sender = fork();
    if (sender == 0) {
        // The reader may stop early: a send that finds it gone ends the feed.
        for (const char b : bytes) {
            if (send(sv[1], &b, 1, MSG_NOSIGNAL) != 1) break;
        }
        _exit(0);
    }
    close(sv[1]);
    if (sender > 0) return sv[0];
    close(sv[0]);
    return -1;
}

// Runs program_path(name) in the directory d under the launcher with these
// options, its nth read or pread64 failing (0: none), standard input on
// stdin_path or, unless f is feed::file, fed the bytes.
run run_failing(const std::string& d, const strings& options, long nth, const std::string& name,
                const strings& args, feed f, const std::string& stdin_path, const std::string& bytes) {
    run r;
    const std::string count = d + "/reads";
    unlink(count.c_str());
    strings words{launcher};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {"--fail-nth", "read,pread64:" + std::to_string(nth) + ":EIO", "--count", count, "--"});
    words.push_back(program_path(name));
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    pid_t sender = -1;
    const int in = f == feed::pipe       ? filled_pipe(bytes)
                   : f == feed::bytewise ? bytewise_socket(bytes, sender)
                                         : open(stdin_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (d + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (d + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, d.c_str());
    char* no_env[] = {nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), no_env) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in);
    int wstatus = 0;
    const bool ended = spawned && waitpid(pid, &wstatus, 0) == pid;
    if (sender > 0) waitpid(sender, nullptr, 0);
    if (!ended) return r;
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    const std::string n = read_file(count);
    if (n != "<missing>") r.reads = std::strtol(n.c_str(), nullptr, 10);
    r.out = read_file(d + "/stdout");
    r.err = read_file(d + "/stderr");
    return r;
}

bool starts_with(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// Why the runs can't be made here, or nullptr.
const char* no_tracer(const std::string& name) {
#if !defined(SANDBOX_RUN)
    static_cast<void>(name);
    return "built without libseccomp: no launcher";
#elif !defined(__x86_64__)
    static_cast<void>(name);
    return "the launcher fails the nth call on x86-64 only";
#else
    return is_dynamic(program_path(name)) ? "linked dynamically; the filter holds the static build" : nullptr;
#endif
}

// The launcher as tracer keeps its filter: a forbidden call still kills,
// and the launcher dies of the same signal. /bin/sh is linked dynamically:
// its loader's first mmap is forbidden.
TEST(read_errors, the_tracing_launcher_still_kills_a_forbidden_call) {
    if (const char* why = no_tracer("16_checker")) GTEST_SKIP() << why;
    strings words{launcher, "--fail-nth", "read:1:EIO", "--", "/bin/sh", "-c", "exit 0"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    int wstatus = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(wstatus)) << wstatus;
    EXPECT_EQ(WTERMSIG(wstatus), SIGSYS);
}

class read_errors : public testing::TestWithParam<program> {};

TEST_P(read_errors, are_never_a_verdict) {
    const program& p = GetParam();
    if (const char* why = no_tracer(p.name)) GTEST_SKIP() << why;
    long runs = 0;
    for (const read_case& c : cases()) {
        for (const feed f : {feed::file, feed::pipe, feed::bytewise}) {
            // A byte a read only on standard input itself, and for the short answers.
            if (f == feed::bytewise && (!p.stdin_answer || c.answer.size() > 64)) continue;
            const bool piped = f != feed::file;
            const temp_dir dir;
            const std::string& d = dir.path();
            dir.write("input", c.input);
            dir.write("jury", "zz\n");
            const std::string answer = dir.write("answer", c.answer);
            ASSERT_EQ(symlink(piped ? "/dev/stdin" : answer.c_str(), (d + "/user_out").c_str()), 0);
            strings options = p.sandbox;
            if (piped) options.push_back("--alloc");  // the held front half
            // Piped, standard input is the answer, which user_out names too.
            const std::string stdin_path = p.stdin_answer ? answer : "/dev/null";
            // With no read at all failing, and past the last one: the case's verdict.
            const auto judged = [&](long nth) {
                const run r = run_failing(d, options, nth, p.name, p.args(d), f, stdin_path, c.answer);
                ++runs;
                std::string why;
                if (r.status != (c.accepted ? p.accepted : p.rejected)) why = "exit status " + std::to_string(r.status);
                if (p.verdict_in != nullptr) {
                    const std::string v =
                        std::strcmp(p.verdict_in, "stdout") == 0 ? r.out : read_file(d + "/" + p.verdict_in);
                    if (!starts_with(v, c.accepted ? p.accepted_says : p.rejected_says)) why += ", says " + v;
                }
                EXPECT_EQ(why, "") << p.name << ", " << c.name << ", " << feed_name(f)
                                   << (nth == 0 ? "" : ", past its last read") << "; stderr: " << r.err;
                return r.reads;
            };
            const long reads = judged(0);
            ASSERT_GT(reads, 0) << c.name;
            for (long nth = 1; nth <= reads; ++nth) {
                const run r = run_failing(d, options, nth, p.name, p.args(d), f, stdin_path, c.answer);
                ++runs;
                const std::string where = std::string(p.name) + ", " + c.name + ", " + feed_name(f) +
                                          ": read " + std::to_string(nth) + " of " + std::to_string(reads) +
                                          " failed, which must end in the judge error";
                ASSERT_GE(r.reads, nth) << where << ": the run never made it";
                EXPECT_EQ(r.status, p.failed) << where << "; stdout: " << r.out << "; stderr: " << r.err;
                if (p.failed_says != nullptr) {
                    const std::string& said = p.says_on_stdout ? r.out : r.err;
                    EXPECT_TRUE(starts_with(said, p.failed_says)) << where << ": " << said;
                }
            }
            EXPECT_EQ(judged(reads + 1), reads) << c.name;
        }
    }
    std::cout << p.name << ": " << runs << " runs\n";
}

INSTANTIATE_TEST_SUITE_P(programs, read_errors, testing::ValuesIn(programs()),
                         [](const testing::TestParamInfo<program>& info) { return std::string(info.param.name).substr(3); });

// The validators read the test input on standard input: one they could not
// read is never valid. 16_validator says so with its invalid status and the
// reason; 16_validator_kattis with 1, apart from its invalid 43.
TEST(read_errors, validators_never_call_an_unread_input_valid) {
    if (const char* why = no_tracer("16_validator")) GTEST_SKIP() << why;
    const struct {
        const char* name;
        int valid;
        int invalid;
        int failed;
        const char* failed_says;
    } validators[] = {{"16_validator", 0, 3, 3, "FAIL the test input can't be read"},
                      {"16_validator_kattis", 42, 43, 1, nullptr}};
    const struct {
        const char* name;
        std::string input;
        bool valid;
    } inputs[] = {
        {"a 2, b 1", ab_2_1, true},
        {"nothing counted", all_zero, true},
        {"three counts", "2 1 0\n", false},
        {"a line after the counts", ab_2_1 + "\n", false},
        {"an integer of 140,000 digits", std::string(140000, '7'), false},
    };
    const strings options{"--validator", "--signals"};
    long runs = 0;
    for (const auto& v : validators) {
        for (const auto& in : inputs) {
            for (const feed f : {feed::file, feed::pipe, feed::bytewise}) {
                if (f == feed::bytewise && in.input.size() > 64) continue;
                const temp_dir dir;
                const std::string path = dir.write("test", in.input);
                const std::string what = std::string(v.name) + ", " + in.name + ", " + feed_name(f);
                const run all = run_failing(dir.path(), options, 0, v.name, {}, f, path, in.input);
                runs += all.reads + 2;
                EXPECT_EQ(all.status, in.valid ? v.valid : v.invalid) << what << ": " << all.err;
                ASSERT_GT(all.reads, 0) << what;
                for (long nth = 1; nth <= all.reads; ++nth) {
                    const run r = run_failing(dir.path(), options, nth, v.name, {}, f, path, in.input);
                    const std::string where = what + ": read " + std::to_string(nth) + " failed";
                    ASSERT_GE(r.reads, nth) << where << ": the run never made it";
                    EXPECT_EQ(r.status, v.failed) << where << ": " << r.err;
                    if (v.failed_says != nullptr) {
                        EXPECT_TRUE(starts_with(r.err, v.failed_says)) << where << ": " << r.err;
                    }
                }
                const run past = run_failing(dir.path(), options, all.reads + 1, v.name, {}, f, path, in.input);
                EXPECT_EQ(past.status, all.status) << what << ", past its last read";
                EXPECT_EQ(past.reads, all.reads) << what;
            }
        }
    }
    std::cout << "validators: " << runs << " runs\n";
}

}  // namespace
