// SPDX-License-Identifier: MIT
// The real executable under a strict judge's sandbox: a seccomp filter that
// kills on any system call but start-up, reading and exiting (plus the
// allocator's calls for a piped answer), address-space and stack limits.
// Every run must end by exiting with the right status, never by a signal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "input_file.h"
#include "test_files.h"
#include "verdict_table.h"

namespace {

const std::string checker = std::string(CHECKER_BIN_DIR) + "/16_checker";

#ifdef SANDBOX_RUN
constexpr bool have_launcher = true;
#else
constexpr bool have_launcher = false;
#endif

// Why the sandboxed runs can't be made in this build, or nullptr.
const char* no_sandbox() {
    if (!have_launcher) return "built without libseccomp: no launcher";
    static const bool dynamic = is_dynamic(checker);
    // The sanitizer builds link dynamically; the filter is the static build's.
    return dynamic ? "the checker is linked dynamically; the filter holds the static build" : nullptr;
}

#define REQUIRE_SANDBOX()                                  \
    do {                                                   \
        if (const char* why = no_sandbox()) GTEST_SKIP() << why; \
    } while (false)

struct limits {
    bool alloc = false;         // the allocator's mmap, munmap and mremap are allowed
    std::uint32_t as_kib = 0;   // RLIMIT_AS, 0 for none
    std::uint32_t stack_kib = 0;  // RLIMIT_STACK, 0 for the inherited one
    std::vector<const char*> fail = {};  // calls made to fail, "CALL:ERRNO"
    std::uint32_t data_kib = 0;  // RLIMIT_DATA, 0 for none
};

struct ending {
    int wstatus = 0;
    bool spawned = false;
};

std::ostream& operator<<(std::ostream& os, const ending& e) {
    if (!e.spawned) return os << "not spawned";
    if (WIFSIGNALED(e.wstatus)) return os << "killed by signal " << WTERMSIG(e.wstatus) << " (" << strsignal(WTERMSIG(e.wstatus)) << ")";
    return os << "exit status " << WEXITSTATUS(e.wstatus);
}

testing::AssertionResult exits_with(const ending& e, int status) {
    if (e.spawned && WIFEXITED(e.wstatus) && WEXITSTATUS(e.wstatus) == status) return testing::AssertionSuccess();
    return testing::AssertionFailure() << e << ", expected exit status " << status;
}

// Runs argv with stdout on /dev/null and stdin on /dev/null, or on a pipe fed
// piped while it runs; env replaces the environment when given.
ending spawn(const std::vector<std::string>& args, const std::string* piped, const std::vector<std::string>* env) {
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_copies = env != nullptr ? *env : std::vector<std::string>{};
    std::vector<char*> envp;
    for (std::string& v : env_copies) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::array<int, 2> fds{-1, -1};
    if (piped != nullptr && pipe2(fds.data(), O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    ending e;
    pid_t pid = 0;
    e.spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env != nullptr ? envp.data() : environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (fds[0] >= 0) {
        close(fds[0]);
        // The checker stops reading once it has judged; the feed then meets a closed pipe.
        std::signal(SIGPIPE, SIG_IGN);
        const char* p = piped->data();
        std::size_t left = e.spawned ? piped->size() : 0;
        while (left > 0) {
            const ssize_t put = write(fds[1], p, left);
            if (put <= 0) break;
            p += put;
            left -= static_cast<std::size_t>(put);
        }
        close(fds[1]);
    }
    if (e.spawned && waitpid(pid, &e.wstatus, 0) != pid) e.spawned = false;
    return e;
}

// The checker on these arguments under the launcher with these limits.
ending sandboxed(const limits& l, const std::vector<std::string>& args, const std::string* piped = nullptr,
                 const std::vector<std::string>* env = nullptr) {
    std::vector<std::string> argv;
#ifdef SANDBOX_RUN
    argv.push_back(SANDBOX_RUN);
    if (l.alloc) argv.push_back("--alloc");
    if (l.as_kib != 0) argv.insert(argv.end(), {"--as", std::to_string(l.as_kib)});
    if (l.stack_kib != 0) argv.insert(argv.end(), {"--stack", std::to_string(l.stack_kib)});
    for (const char* f : l.fail) argv.insert(argv.end(), {"--fail", f});
    if (l.data_kib != 0) argv.insert(argv.end(), {"--data", std::to_string(l.data_kib)});
    argv.push_back("--");
#else
    static_cast<void>(l);
#endif
    argv.push_back(checker);
    argv.insert(argv.end(), args.begin(), args.end());
    return spawn(argv, piped, env);
}

const limits filter_only{};
const limits with_alloc{true, 0, 0};

// The launcher itself: it must kill what it does not allow, or every test
// below would pass with no filter at all.
TEST(sandbox, launcher_kills_a_forbidden_call) {
    REQUIRE_SANDBOX();
#ifdef SANDBOX_RUN
    // /bin/sh is linked dynamically: its loader's first mmap is forbidden.
    const ending e = spawn({SANDBOX_RUN, "--", "/bin/sh", "-c", "exit 0"}, nullptr, nullptr);
    ASSERT_TRUE(e.spawned);
    ASSERT_TRUE(WIFSIGNALED(e.wstatus)) << e;
    EXPECT_EQ(WTERMSIG(e.wstatus), SIGSYS);
#endif
}

class sandboxed_verdict : public testing::TestWithParam<verdict_case> {};

TEST_P(sandboxed_verdict, from_a_file) {
    REQUIRE_SANDBOX();
    const temp_dir dir;
    const verdict_case& c = GetParam();
    EXPECT_TRUE(exits_with(sandboxed(filter_only, {dir.write("input", c.input), dir.write("answer", c.answer)}), c.status));
}

TEST_P(sandboxed_verdict, from_a_pipe) {
    REQUIRE_SANDBOX();
    const temp_dir dir;
    const verdict_case& c = GetParam();
    EXPECT_TRUE(exits_with(sandboxed(with_alloc, {dir.write("input", c.input), "/dev/stdin"}, &c.answer), c.status));
}

// A judge may set the stack limit as low as its memory limit.
TEST_P(sandboxed_verdict, on_a_64_kib_stack) {
    REQUIRE_SANDBOX();
    const temp_dir dir;
    const verdict_case& c = GetParam();
    const std::string input = dir.write("input", c.input);
    EXPECT_TRUE(exits_with(sandboxed({false, 0, 64}, {input, dir.write("answer", c.answer)}), c.status)) << "file";
    EXPECT_TRUE(exits_with(sandboxed({true, 0, 64}, {input, "/dev/stdin"}, &c.answer), c.status)) << "pipe";
}

INSTANTIATE_TEST_SUITE_P(rules, sandboxed_verdict, testing::ValuesIn(verdict_cases()),
                         [](const testing::TestParamInfo<verdict_case>& info) { return info.param.name; });

// One 10,000,001-letter palindrome and its counts, made once for the suite.
class sandboxed_long : public testing::Test {
protected:
    static constexpr std::size_t n = 10000001;

    static void SetUpTestSuite() {
        dir_ = std::make_unique<temp_dir>();
        text_ = std::make_unique<std::string>(palindrome_of(n));
        input_ = dir_->write("input", counts_of(*text_));
        answer_ = dir_->write("answer", *text_);
    }
    static void TearDownTestSuite() {
        text_.reset();
        dir_.reset();
    }

    static std::unique_ptr<temp_dir> dir_;
    static std::unique_ptr<std::string> text_;
    static std::string input_;
    static std::string answer_;
};

std::unique_ptr<temp_dir> sandboxed_long::dir_;
std::unique_ptr<std::string> sandboxed_long::text_;
std::string sandboxed_long::input_;
std::string sandboxed_long::answer_;

// Read from both ends into static buffers: no mmap, and 8 MiB of address
// space is enough, less than the answer itself.
TEST_F(sandboxed_long, ten_million_letters_from_a_file) {
    REQUIRE_SANDBOX();
    EXPECT_TRUE(exits_with(sandboxed(filter_only, {input_, answer_}), 0));
    EXPECT_TRUE(exits_with(sandboxed({false, 8192, 0}, {input_, answer_}), 0));
    // The far end is read too: one letter changed there rejects under the same limits.
    const std::string changed = dir_->write("changed", with_changed(*text_, n - 2));
    EXPECT_TRUE(exits_with(sandboxed(filter_only, {input_, changed}), 1));
    EXPECT_TRUE(exits_with(sandboxed({false, 8192, 0}, {input_, changed}), 1));
}

// A pipe can't be read from both ends: the front half is held on the heap,
// five bits a letter, which fits in a 4 MiB data limit.
TEST_F(sandboxed_long, ten_million_letters_from_a_pipe) {
    REQUIRE_SANDBOX();
    EXPECT_TRUE(exits_with(sandboxed(with_alloc, {input_, "/dev/stdin"}, text_.get()), 0));
    EXPECT_TRUE(exits_with(sandboxed({true, 65536, 0}, {input_, "/dev/stdin"}, text_.get()), 0));
    EXPECT_TRUE(exits_with(sandboxed({true, 0, 0, {}, 4096}, {input_, "/dev/stdin"}, text_.get()), 0));
    const std::string changed = with_changed(*text_, n - 2);
    EXPECT_TRUE(exits_with(sandboxed(with_alloc, {input_, "/dev/stdin"}, &changed), 1));
}

// A failing disk or a stricter filter: a read error is a rejection (no
// accepted answer from bytes not read), and an allocator denied mmap falls
// back on brk. Never a signal.
TEST_F(sandboxed_long, failing_calls) {
    REQUIRE_SANDBOX();
#ifndef CHECKER_STDIO  // the stdio build reads the far end with read, not pread64
    EXPECT_TRUE(exits_with(sandboxed({false, 0, 0, {"pread64:EIO"}}, {input_, answer_}), 1));
#endif
    EXPECT_TRUE(exits_with(sandboxed({false, 0, 0, {"read:EIO"}}, {input_, answer_}), 1));
    for (const char* err : {"mmap:EPERM", "mmap:ENOMEM"}) {
        EXPECT_TRUE(exits_with(sandboxed({true, 0, 0, {err, "mremap:ENOMEM"}}, {input_, "/dev/stdin"}, text_.get()), 0))
            << err;
    }
}

// Bytes past the examined stretch are never read: "aba" and then 256 MiB
// more of the token (zero bytes, written sparsely) is judged in 8 MiB.
TEST(sandboxed_files, aba_then_256_mib_more_token) {
    REQUIRE_SANDBOX();
    const temp_dir dir;
    const std::string input = dir.write("input", ab_2_1);
    const std::string answer = dir.write("answer", "aba");
    ASSERT_EQ(truncate(answer.c_str(), 3 + (std::int64_t{256} << 20)), 0);
    EXPECT_TRUE(exits_with(sandboxed(filter_only, {input, answer}), 0));
    EXPECT_TRUE(exits_with(sandboxed({false, 8192, 0}, {input, answer}), 0));
}

// /dev/zero never ends and its first byte is no letter: rejected, without
// holding anything of the 50 MB front half that a count of 100000000 asks for.
TEST(sandboxed_files, dev_zero_is_rejected) {
    REQUIRE_SANDBOX();
    const temp_dir dir;
    for (const std::string& counts_text : {ab_2_1, counts({{'a', 100000000}})}) {
        const std::string input = dir.write("input", counts_text);
        EXPECT_TRUE(exits_with(sandboxed(with_alloc, {input, "/dev/zero"}), 1)) << counts_text;
        EXPECT_TRUE(exits_with(sandboxed({true, 16384, 0}, {input, "/dev/zero"}), 1)) << counts_text;
    }
}

// /proc/self/environ says its size is 0 but holds "NAME=VALUE\0". With the
// one variable's name a palindrome longer than a read block, the token's
// first `total` bytes are that name: the checker must read what is there,
// not what fstat says. Runs under the filter when this build allows it.
TEST(sandboxed_files, size_zero_file_with_data) {
    const std::string name = palindrome_of(100001);  // MAX_ARG_STRLEN, 128 KiB, allows it
    ASSERT_GT(name.size(), input_file::block);
    std::vector<std::string> env{name + "=1"};
    // Keeps a sanitizer build's report codes apart from a rejection.
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) env.push_back(std::string(keep) + "=" + value);
    const std::string answer = "/proc/self/environ";
    const temp_dir dir;
    const std::string input = dir.write("input", counts_of(name));
    const bool filter = no_sandbox() == nullptr;
    const ending accepted = filter ? sandboxed(filter_only, {input, answer}, nullptr, &env)
                                   : spawn({checker, input, answer}, nullptr, &env);
    ASSERT_TRUE(accepted.spawned) << "an environment variable of " << name.size() << " bytes";
    EXPECT_TRUE(exits_with(accepted, 0));
    // One letter changed in the front block, and one in the far end.
    for (const std::size_t at : {std::size_t{7}, name.size() - 3}) {
        env[0] = with_changed(name, at) + "=1";
        const ending e = filter ? sandboxed(filter_only, {input, answer}, nullptr, &env)
                                : spawn({checker, input, answer}, nullptr, &env);
        EXPECT_TRUE(exits_with(e, 1)) << "changed at " << at;
    }
}

// A piped answer's pipe is widened before it is read, where no filter is on,
// so that its writer may run 1 MiB ahead of the reader. Under
// the launcher's filter, which kills on fcntl, the pipe is left as it is and
// the verdict holds. Each program that may take its answer from a pipe, the
// answer written into the pipe before the program starts, the pipe's size
// read from this process's copy of its read end once the program has gone.
struct piped_run {
    ending end;
    int size = -1;  // the answer's pipe's capacity afterwards
};

piped_run run_piped(const std::vector<std::string>& args, const std::string& answer) {
    piped_run r;
    std::array<int, 2> fds{-1, -1};
    if (pipe2(fds.data(), O_CLOEXEC) != 0) return r;
    const bool fed = answer.size() < 4096 && write(fds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    close(fds[1]);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    for (const int fd : {1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    r.end.spawned = fed && posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (r.end.spawned && waitpid(pid, &r.end.wstatus, 0) != pid) r.end.spawned = false;
    r.size = fcntl(fds[0], F_GETPIPE_SZ);
    close(fds[0]);
    return r;
}

// The size a widened pipe has here: 1 MiB, or as much as an unprivileged
// process may ask for when that is less.
int widened_size() {
    int most = 0;
    std::ifstream f("/proc/sys/fs/pipe-max-size");
    if (geteuid() == 0 || !(f >> most) || most > 1 << 20) most = 1 << 20;
    return most;
}

// Whether this process runs under a system-call filter or a tracer, as a
// container's runtime or a debugger puts it: the programs it starts inherit
// either, and then leave their pipes as they are.
bool filtered_here() {
    std::ifstream f("/proc/self/status");
    std::string line;
    bool said = false;
    while (std::getline(f, line)) {
        if (line.rfind("Seccomp:", 0) == 0) said = true;
        if ((line.rfind("Seccomp:", 0) == 0 || line.rfind("TracerPid:", 0) == 0) &&
            line.find_first_not_of(" \t0", line.find(':') + 1) != std::string::npos) {
            return true;
        }
    }
    return !said;
}

int default_size() {
    std::array<int, 2> fds{-1, -1};
    if (pipe(fds.data()) != 0) return -1;
    const int size = fcntl(fds[0], F_GETPIPE_SZ);
    close(fds[0]);
    close(fds[1]);
    return size;
}

TEST(piped_answer, pipe_widened_outside_a_filter_only) {
    struct program {
        const char* name;
        std::vector<std::string> (*args)(const std::string& dir);
        int accepted;
        int rejected;
        std::vector<std::string> sandbox;  // the launcher's options its run needs
    };
    const std::vector<program> programs = {
        {"16_checker", [](const std::string& d) { return std::vector<std::string>{d + "/input", "/dev/stdin"}; }, 0,
         1, {"--alloc"}},
        {"16_checker_testlib",
         [](const std::string& d) { return std::vector<std::string>{d + "/input", "/dev/stdin", d + "/jury"}; }, 0, 1,
         {"--alloc", "--write", "--signals"}},
        {"16_checker_kattis", [](const std::string& d) { return std::vector<std::string>{d + "/input", d + "/jury", d}; },
         42, 43, {"--alloc", "--write", "--create", "--signals"}},
        {"16_checker_pc2", [](const std::string& d) { return std::vector<std::string>{d + "/input", d + "/jury", d}; },
         42, 43, {"--alloc", "--write", "--create", "--signals"}},
    };
#if defined(CHECKER_STDIO)
    const int widened = default_size();  // the stdio build reads as Windows does, and asks for nothing
#else
    const int widened = filtered_here() ? default_size() : widened_size();
#endif
    const int plain = default_size();
    ASSERT_GT(plain, 0);
    const temp_dir dir;
    dir.write("input", ab_2_1);
    dir.write("jury", "aba\n");
    for (const program& p : programs) {
        const std::string path = program_path(p.name);
        for (const bool accepted : {true, false}) {
            const std::string answer = accepted ? "aba\n" : "abb\n";
            const int status = accepted ? p.accepted : p.rejected;
            std::vector<std::string> args{path};
            const std::vector<std::string> more = p.args(dir.path());
            args.insert(args.end(), more.begin(), more.end());
            const piped_run open = run_piped(args, answer);
            EXPECT_TRUE(exits_with(open.end, status)) << p.name << " on " << answer;
            EXPECT_EQ(open.size, widened) << p.name << " on " << answer;
#ifdef SANDBOX_RUN
            if (is_dynamic(path)) continue;  // the filter holds the static build
            std::vector<std::string> boxed{SANDBOX_RUN};
            boxed.insert(boxed.end(), p.sandbox.begin(), p.sandbox.end());
            boxed.push_back("--");
            boxed.insert(boxed.end(), args.begin(), args.end());
            const piped_run filtered = run_piped(boxed, answer);
            EXPECT_TRUE(exits_with(filtered.end, status)) << p.name << " on " << answer << " under the filter";
            EXPECT_EQ(filtered.size, plain) << p.name << " on " << answer << " under the filter";
#endif
        }
    }
}

}  // namespace

// The test input validators under the strictest filter a validator needs
// (reading standard input, writing standard error, exit), an 8 MiB address
// space and a 16 KiB stack: hostile inputs are refused at once, reading at
// most one block of them, never by a signal, on every one of 200 runs.
namespace {

struct validator_run {
    ending end;
    std::int64_t offset = -1;  // how far standard input was read, when it is a regular file
};

// program with standard input on path, its offset shared with this process
// so that it tells afterwards how much was read; output goes to /dev/null.
validator_run run_validator(const std::string& program, const std::string& path) {
    validator_run r;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return r;
    std::vector<std::string> args;
#ifdef SANDBOX_RUN
    args = {SANDBOX_RUN, "--validator", "--signals", "--stack", "16", "--as", "8192", "--", program};
#endif
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // No environment, as a judge's sandbox gives: under a 16 KiB stack the
    // C library's start-up has no room to spare for a developer's.
    char* no_env[] = {nullptr};
    pid_t pid = 0;
    r.end.spawned = !args.empty() && posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), no_env) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (r.end.spawned && waitpid(pid, &r.end.wstatus, 0) != pid) r.end.spawned = false;
    r.offset = lseek(fd, 0, SEEK_CUR);
    close(fd);
    return r;
}

class sandboxed_validator : public testing::Test {
protected:
    static constexpr std::size_t big = std::size_t{64} << 20;

    static void SetUpTestSuite() {
        dir_ = std::make_unique<temp_dir>();
        std::string bytes(big, '7');
        digits_ = dir_->write("digits", bytes);  // one integer of 64 Mi digits
        for (std::size_t i = 0; i < big; ++i) bytes[i] = i % 2 == 0 ? '0' : ' ';
        zeros_ = dir_->write("zeros", bytes);  // a line of 32 Mi integers
        std::uint32_t x = 2463534242U;
        for (char& ch : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            ch = static_cast<char>(x >> 24);
        }
        binary_ = dir_->write("binary", bytes);
        empty_ = dir_->write("empty", "");
        valid_ = dir_->write("valid", counts({{'a', 2}, {'b', 1}}));
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::unique_ptr<temp_dir> dir_;
    static std::string digits_, zeros_, binary_, empty_, valid_;
};

std::unique_ptr<temp_dir> sandboxed_validator::dir_;
std::string sandboxed_validator::digits_;
std::string sandboxed_validator::zeros_;
std::string sandboxed_validator::binary_;
std::string sandboxed_validator::empty_;
std::string sandboxed_validator::valid_;

TEST_F(sandboxed_validator, hostile_inputs_200_runs) {
    REQUIRE_SANDBOX();
    struct program {
        const char* name;
        int valid;
        int invalid;
    };
    const std::vector<std::pair<std::string, bool>> inputs = {
        {valid_, true}, {empty_, false}, {"/dev/zero", false}, {digits_, false}, {zeros_, false}, {binary_, false},
    };
    for (const program& p : {program{"16_validator", 0, 3}, program{"16_validator_kattis", 42, 43},
                              program{"16_validator_ejudge", 0, 1}}) {
        const std::string path = std::string(CHECKER_BIN_DIR) + "/" + p.name;
        for (const auto& [input, valid] : inputs) {
            int right = 0;
            validator_run last;
            for (int run = 0; run < 200; ++run) {
                last = run_validator(path, input);
                right += exits_with(last.end, valid ? p.valid : p.invalid) ? 1 : 0;
            }
            EXPECT_EQ(right, 200) << p.name << " on " << input << ", last run: " << last.end;
            // One block is read at most; /dev/zero has no offset to tell.
            if (input != "/dev/zero") {
                EXPECT_LE(last.offset, static_cast<std::int64_t>(input_file::block)) << input;
            }
        }
    }
}

}  // namespace
