// SPDX-License-Identifier: MIT
// Answers at the sizes where 32-bit arithmetic gives out: files past 4 GiB,
// far ends past 2^31, and piped answers whose held half takes more than 2^32
// bits. The files are sparse and the piped answers stop early, so each case
// costs a few hundred MiB of pipe at most and no disk. Run against a 32-bit
// build with $CHECKER_BIN_DIR (and $CHECKER_WRAPPER for qemu or Wine).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "test_files.h"

namespace {

constexpr std::int64_t largest = 2147483647;
constexpr std::int64_t kib64 = 65536;

// An answer file: size bytes, holding each part at its offset and a hole
// (zero bytes, no disk) everywhere else.
struct sparse {
    std::int64_t size;
    std::vector<std::pair<std::int64_t, std::string>> parts;
};

std::string make_sparse(const temp_dir& dir, const sparse& s) {
    std::string path = dir.path() + "/answer";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0) << path;
    bool ok = fd >= 0 && ::ftruncate(fd, s.size) == 0;
    for (const auto& [at, bytes] : s.parts) {
        ok = ok && ::pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
    }
    if (fd >= 0) ::close(fd);
    EXPECT_TRUE(ok) << "can't write the sparse file " << path;
    return path;
}

// A pipe at a path (a FIFO) fed letters 'a' and then tail by a thread, as a
// contestant's program writes them. The feed gives up when no reader comes
// within 20 s, so a program that never opens it can't hang the test.
class fifo_feed {
public:
    fifo_feed(const temp_dir& dir, std::int64_t letters, std::string tail)
        : path_(dir.path() + "/pipe"), letters_(letters), tail_(std::move(tail)) {
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
        std::signal(SIGPIPE, SIG_IGN);  // a reader that stops early ends the feed
        feeder_ = std::thread([this] { feed(); });
    }
    ~fifo_feed() { feeder_.join(); }
    fifo_feed(const fifo_feed&) = delete;
    fifo_feed& operator=(const fifo_feed&) = delete;

    const std::string& path() const { return path_; }

private:
    void feed() const {
        int fd = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, 0);  // blocking writes from here on
        const std::string block(kib64, 'a');
        bool open = true;
        for (std::int64_t left = letters_; open && left > 0;) {
            const auto k = static_cast<std::size_t>(std::min<std::int64_t>(left, kib64));
            open = write_all(fd, block.data(), k);
            left -= static_cast<std::int64_t>(k);
        }
        if (open) write_all(fd, tail_.data(), tail_.size());
        ::close(fd);
    }
    static bool write_all(int fd, const char* p, std::size_t n) {
        while (n > 0) {
            const ssize_t put = ::write(fd, p, n);
            if (put <= 0) return false;
            p += put;
            n -= static_cast<std::size_t>(put);
        }
        return true;
    }

    std::string path_;
    std::int64_t letters_;
    std::string tail_;
    std::thread feeder_;
};

// What a judge reads back from one program: the silent checker's status
// says only accepted (0) or not (1); the protocols tell a rejection from a
// judge error and say why.
enum class seen { accepted, rejected, not_accepted, judge_error, other };

struct reply {
    seen what;
    int status;
    std::string message;
};

const char* name_of(seen s) {
    switch (s) {
        case seen::accepted: return "accepted";
        case seen::rejected: return "rejected";
        case seen::not_accepted: return "status 1";
        case seen::judge_error: return "judge error";
        case seen::other: break;
    }
    return "an exit status no judge knows (a crash?)";
}

// The three ways the answer reaches the checker: a path to the silent
// checker and to the testlib program, standard input to the CLICS validator.
const std::array<const char*, 3> programs = {"16_checker", "16_checker_testlib", "16_checker_kattis"};

reply judge(const std::string& name, const std::string& input, const std::string& answer, const temp_dir& dir) {
    if (name == "16_checker") {
        const program_result r = run_program(name, {input, answer});
        return {r.status == 0 ? seen::accepted : r.status == 1 ? seen::not_accepted : seen::other, r.status, ""};
    }
    if (name == "16_checker_testlib") {
        const program_result r = run_program(name, {input, answer, input});
        const seen s = r.status == 0 ? seen::accepted
                       : r.status == 1 ? seen::rejected
                       : r.status == 3 ? seen::judge_error
                                       : seen::other;
        return {s, r.status, r.err};
    }
    run_setup setup;
    setup.stdin_path = answer;
    const program_result r = run_program(name, {input, input, dir.path()}, setup);
    const seen s = r.status == 42 ? seen::accepted
                   : r.status == 43 ? seen::rejected
                   : r.status == 1 ? seen::judge_error
                                   : seen::other;
    return {s, r.status, read_file(dir.path() + "/judgemessage.txt")};
}

struct large_case {
    const char* name;
    std::int64_t count_a;
    std::int64_t count_b;
    bool piped;           // the answer comes on a pipe: letters then tail
    sparse file;          // else it is this sparse file
    std::int64_t letters;
    std::string tail;
    seen expected;        // from the protocols; the silent checker gives 0 or 1 to match
    std::string says;     // in the protocols' message
};

std::ostream& operator<<(std::ostream& os, const large_case& c) { return os << c.name; }

const std::vector<large_case>& large_cases() {
    static const std::vector<large_case> cases = {
        // Only "aba" is examined; 32-bit offsets would refuse to open the file.
        {"aba_then_a_hole_past_4_gib", 2, 1, false, {(std::int64_t{4} << 30) + 4096, {{0, "aba"}}}, 0, "",
         seen::accepted, "a palindrome of the 3 counted letters"},
        // The largest total: the far block is read at 2^31 - 65537, in a file
        // past 4 GiB, and the token ends right after the first block.
        {"largest_total_from_a_file_past_4_gib", largest, 0, false,
         {std::int64_t{5} << 30, {{0, std::string(kib64, 'a') + "\n"}, {largest - kib64, std::string(kib64, 'a')}}}, 0,
         "", seen::rejected, "token ends at character 65537 (\"\\n\"), 2147483647 counted"},
        // Held five bits a letter, these halves take more than 2^32 bits.
        {"held_half_past_2_to_32_bits_piped", 1717986920, 0, true, {}, 200000, "", seen::rejected,
         ", 1717986920 counted"},
        {"150m_letters_of_2e9_piped", 2000000000, 0, true, {}, 150000000, "\n", seen::rejected,
         "token ends at character 150000001 (\"\\n\"), 2000000000 counted"},
        {"largest_total_piped_cut_short", largest, 0, true, {}, 3000000, "", seen::rejected,
         ", 2147483647 counted"},
    };
    return cases;
}

class large_totals : public testing::TestWithParam<large_case> {};

TEST_P(large_totals, judged_by_every_way_in) {
    const large_case& c = GetParam();
    // Windows has no pipe at a path: a Windows build under Wine gets a pipe
    // only as standard input.
    const char* suffix = std::getenv("CHECKER_EXE_SUFFIX");
    const bool windows = suffix != nullptr && *suffix != '\0';
    for (const char* program : programs) {
        if (c.piped && windows && std::string(program) != "16_checker_kattis") continue;
        const temp_dir dir;
        const std::string input = dir.write("input", counts({{'a', c.count_a}, {'b', c.count_b}}));
        reply r{};
        if (c.piped) {
            const fifo_feed feed(dir, c.letters, c.tail);
            r = judge(program, input, feed.path(), dir);
        } else {
            r = judge(program, input, make_sparse(dir, c.file), dir);
        }
        if (std::string(program) == "16_checker") {
            EXPECT_EQ(r.what, c.expected == seen::accepted ? seen::accepted : seen::not_accepted)
                << program << ": " << name_of(r.what) << ", status " << r.status;
        } else {
            EXPECT_EQ(r.what, c.expected) << program << ": " << name_of(r.what) << ", status " << r.status;
            EXPECT_NE(r.message.find(c.says), std::string::npos) << program << " says: " << r.message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(answers, large_totals, testing::ValuesIn(large_cases()),
                         [](const testing::TestParamInfo<large_case>& i) { return std::string(i.param.name); });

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

// Runs argv with stdin from stdin_path and stderr dropped; gives the wait
// status.
int spawn_status(std::vector<std::string> args, const std::string& stdin_path) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int wstatus = 0;
    EXPECT_EQ(err, 0) << "can't start " << args.front();
    EXPECT_TRUE(err != 0 || waitpid(pid, &wstatus, 0) == pid);
    return wstatus;
}

// The held half of a piped answer that the memory limit can't hold: a judge
// error in the protocols, status 1 from the silent checker, never a crash
// and never a verdict from letters that were not held.
TEST(large_totals_memory, a_held_half_past_the_data_limit_is_a_judge_error) {
    if (sanitized) GTEST_SKIP() << "the sanitizers' own mappings count against the limit";
    if (std::getenv("CHECKER_WRAPPER") != nullptr) GTEST_SKIP() << "the limit would hold the wrapper, not the checker";
    for (const char* program : programs) {
        const temp_dir dir;
        // 100M letters of 2^31-1 arrive: held, they take 62.5 MiB.
        const std::string input = dir.write("input", counts({{'a', largest}}));
        const fifo_feed feed(dir, 100000000, "");
        const std::string name = program;
        std::vector<std::string> args = {"prlimit", "--data=" + std::to_string(32 << 20), program_path(name), input};
        if (name == "16_checker") args.push_back(feed.path());
        if (name == "16_checker_testlib") args.insert(args.end(), {feed.path(), input});
        if (name == "16_checker_kattis") args.insert(args.end(), {input, dir.path()});

        const int wstatus = spawn_status(args, name == "16_checker_kattis" ? feed.path() : "/dev/null");
        ASSERT_TRUE(WIFEXITED(wstatus)) << program << " ended by signal " << WTERMSIG(wstatus);
        EXPECT_EQ(WEXITSTATUS(wstatus), name == "16_checker_testlib" ? 3 : 1) << program;
        if (name == "16_checker_kattis") {
            const std::string message = read_file(dir.path() + "/judgemessage.txt");
            EXPECT_NE(message.find("the answer could not be read"), std::string::npos) << message;
        }
    }
}

// A judge may hand over standard input with bytes before the answer already
// read. The far end is found from where the offset stood, not from the
// file's start: counted from its start, every mirrored block is shifted.
TEST(redirected_answer, is_read_from_where_the_judge_left_it) {
    const temp_dir dir;
    std::string answer;
    for (std::size_t i = 0; i < 100000; ++i) answer += static_cast<char>('a' + (i * 7 + i / 5) % 26);
    const std::string mirrored(answer.rbegin(), answer.rend());
    std::vector<std::int64_t> cnt(26);
    for (const char ch : answer) cnt[static_cast<std::size_t>(ch - 'a')] += 2;
    std::string counted;
    for (const std::int64_t n : cnt) counted += std::to_string(n) + ' ';
    const std::string input = dir.write("input", counted + "\n");
    const std::string path = dir.write("output", "read\n" + answer + mirrored + "\n");
    // dd reads exactly the 5 bytes "read\n" and leaves the offset after them.
    const std::string script = "dd of=/dev/null bs=5 count=1 status=none && exec $CHECKER_WRAPPER \"$@\"";
    const int wstatus = spawn_status({"sh", "-c", script, "sh", program_path("16_checker_kattis"), input, input,
                                      dir.path()}, path);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
    EXPECT_EQ(WEXITSTATUS(wstatus), 42) << read_file(dir.path() + "/judgemessage.txt");
}

}  // namespace
