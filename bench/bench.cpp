// Times the checker against floors and a plain peer, run for run, in one
// process: each round runs both commands of a row once, alternately, so the
// machine's noise falls on both alike. Prints medians, their ratio and the
// checker's peak resident memory. Reports only; nothing here passes or fails.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct command {
    std::vector<std::string> argv;
    int expect;  // the exit status the command must give
};

// Wall time of one run, spawned the way a judge spawns the checker.
double run(const command& c) {
    std::vector<std::string> args = c.argv;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    for (const int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&fa, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
    timespec t0{};
    timespec t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "can't run %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    posix_spawn_file_actions_destroy(&fa);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != c.expect) {
        std::fprintf(stderr, "%s %s gave status %d, not %d\n", argv[0], argv[2] ? argv[2] : "", status, c.expect);
        std::exit(2);
    }
    return static_cast<double>(t1.tv_sec - t0.tv_sec) * 1e3 + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e6;
}

// Peak resident memory of one run, in KiB. The rusage of a spawned child
// also counts the memory it shared with this process before its exec, so
// instead the child is traced and its VmHWM read just before it exits.
long peak_rss_kib(const command& c) {
    std::vector<std::string> args = c.argv;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        const int null = open("/dev/null", O_RDWR);
        for (const int fd : {0, 1, 2}) dup2(null, fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);  // stopped at its exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    waitpid(pid, &status, 0);  // stopped as it exits, its memory still there
    long kib = -1;
    if (std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
        }
        std::fclose(f);
    }
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    waitpid(pid, &status, 0);
    return kib;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct row {
    const char* name;
    command checker;
    const char* against;
    command other;
    int rounds;
    const char* target;
};

void report(const row& r) {
    std::vector<double> mine;
    std::vector<double> theirs;
    run(r.checker);  // warm the page cache and the binaries
    run(r.other);
    for (int i = 0; i < r.rounds; ++i) {
        mine.push_back(run(r.checker));
        theirs.push_back(run(r.other));
    }
    const long rss = peak_rss_kib(r.checker);
    const double a = median(mine);
    const double b = median(theirs);
    std::printf("| %s | %.3f | %s | %.3f | %.2f | %s | %ld |\n", r.name, a, r.against, b, a / b, r.target, rss);
    std::fflush(stdout);
}

void write_file(const std::string& path, const std::string& head, char fill, std::int64_t fill_bytes,
                const std::string& tail) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::exit(2);
    std::fwrite(head.data(), 1, head.size(), f);
    const std::string block(1 << 20, fill);
    for (std::int64_t left = fill_bytes; left > 0; left -= static_cast<std::int64_t>(block.size())) {
        std::fwrite(block.data(), 1, std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size())), f);
    }
    std::fwrite(tail.data(), 1, tail.size(), f);
    std::fclose(f);
}

std::string counts_text(const std::int64_t (&cnt)[26]) {
    std::string s;
    for (const std::int64_t n : cnt) s += std::to_string(n) + " ";
    return s + "\n";
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/checker_bench.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 2;
    const std::string dir = tmpl;
    const auto at = [&](const char* name) { return dir + "/" + name; };

    // A 10,000,001-letter palindrome of pseudo-random letters, and its counts.
    const std::int64_t n = 10000001;
    std::string pal(static_cast<std::size_t>(n), 'a');
    std::int64_t cnt[26] = {};
    std::uint32_t x = 12345;
    for (std::int64_t i = 0; i <= n / 2; ++i) {
        x = x * 1103515245u + 12345u;
        pal[static_cast<std::size_t>(i)] = pal[static_cast<std::size_t>(n - 1 - i)] = static_cast<char>('a' + (x >> 16) % 26);
    }
    for (const char c : pal) ++cnt[c - 'a'];
    write_file(at("pal.in"), counts_text(cnt), ' ', 0, "");
    write_file(at("pal.ans"), pal, ' ', 0, "\n");
    write_file(at("aba.in"), "2 1", ' ', 0, "");
    write_file(at("aba.ans"), "aba\n", ' ', 0, "");
    write_file(at("aba_long.ans"), "aba", 'c', std::int64_t{256} << 20, "\n");
    write_file(at("spaces.ans"), "", ' ', std::int64_t{64} << 20, "aba\n");

    const std::string checker = CHECKER_PATH;
    const std::string example_in = std::string(EXAMPLE_DIR) + "/input.txt";
    const std::string example_ans = std::string(EXAMPLE_DIR) + "/answer.txt";
    const row rows[] = {
        {"small test (the example)", {{checker, example_in, example_ans}, 0}, "static no-op", {{NOOP_PATH}, 0}, 3000,
         "<= 1.10"},
        {"10,000,001-letter palindrome", {{checker, at("pal.in"), at("pal.ans")}, 0}, "open + read(2) floor",
         {{READ_FLOOR_PATH, at("pal.in"), at("pal.ans")}, 0}, 60, "<= 3"},
        {"10,000,001-letter palindrome", {{checker, at("pal.in"), at("pal.ans")}, 0}, "fscanf peer",
         {{FSCANF_PEER_PATH, at("pal.in"), at("pal.ans")}, 0}, 30, "<= 0.20"},
        {"aba + 256 MiB more token", {{checker, at("aba.in"), at("aba_long.ans")}, 0}, "checker on aba",
         {{checker, at("aba.in"), at("aba.ans")}, 0}, 1000, "<= 1.5, < 4 MiB"},
        {"/dev/zero as the answer", {{checker, at("aba.in"), "/dev/zero"}, 1}, "checker on aba",
         {{checker, at("aba.in"), at("aba.ans")}, 0}, 1000, "at once"},
        {"64 MiB whitespace, then aba", {{checker, at("aba.in"), at("spaces.ans")}, 0}, "open + read(2) floor",
         {{READ_FLOOR_PATH, at("aba.in"), at("spaces.ans")}, 0}, 40, "<= 3"},
    };
    std::printf("| case | checker ms | against | its ms | ratio | target | checker peak RSS KiB |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const row& r : rows) report(r);

    for (const char* f : {"pal.in", "pal.ans", "aba.in", "aba.ans", "aba_long.ans", "spaces.ans"}) unlink(at(f).c_str());
    rmdir(dir.c_str());
    return 0;
}
