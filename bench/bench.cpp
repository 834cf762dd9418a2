// SPDX-License-Identifier: MIT
// Times the checker against floors and a plain peer, run for run, in one
// process: each round runs both commands of a row once, alternately, so the
// machine's noise falls on both alike. Prints medians, their ratio and the
// checker's peak resident memory. Reports only; nothing here passes or fails.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct command {
    std::vector<std::string> argv;
    int expect;                        // the exit status the command must give
    std::string input = "/dev/null";   // its standard input, unless piped
    const std::string* piped = nullptr;  // if set, fed to its standard input through a pipe
    std::vector<std::string> fresh = {};  // files it writes, removed before each run as a judge starts clean
    std::string cat = "";              // if set, this file is fed to its standard input by a `cat` process
};

// BENCH_PIPE_CORES="W,R" runs `cat` on core W and its reader on core R,
// not where the scheduler would put them: the floor on a 64 KiB pipe swings
// by 2x from run to run with where that is.
struct pipe_cores {
    bool pinned = false;
    cpu_set_t writer{}, reader{}, before{};
};

const pipe_cores& cores() {
    static const pipe_cores c = [] {
        pipe_cores p;
        const char* env = std::getenv("BENCH_PIPE_CORES");
        int w = -1;
        int r = -1;
        if (env == nullptr || std::sscanf(env, "%d,%d", &w, &r) != 2 || w < 0 || r < 0 || w >= CPU_SETSIZE ||
            r >= CPU_SETSIZE) {
            return p;
        }
        CPU_SET(w, &p.writer);
        CPU_SET(r, &p.reader);
        p.pinned = sched_getaffinity(0, sizeof p.before, &p.before) == 0;
        return p;
    }();
    return c;
}

// Moves this process, and so what it spawns next, to the cores in set.
void run_on(const cpu_set_t& set) {
    if (cores().pinned && sched_setaffinity(0, sizeof set, &set) != 0) {
        std::perror("sched_setaffinity");
        std::exit(2);
    }
}

// Starts `cat path` writing into a new pipe; read_end gets the pipe's other
// end. A separate writer process, as a judge's pipe has, not a thread of
// this one.
pid_t start_cat(const std::string& path, int& read_end) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    std::string name = "cat";
    std::string file = path;
    char* argv[] = {name.data(), file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cat", &fa, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "can't run cat\n");
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    read_end = fds[0];
    return pid;
}

// Feeds a command's pipe from a thread while the command runs, in 64 KiB
// writes as `cat` does, and closes the pipe at the end so the reader sees
// EOF. A reader that stops early only ends the writes (EPIPE).
class feeder {
public:
    explicit feeder(const command& c) {
        if (c.piped == nullptr) return;
        if (pipe2(fds_, O_CLOEXEC) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        data_ = c.piped;
    }
    feeder(const feeder&) = delete;
    feeder& operator=(const feeder&) = delete;
    ~feeder() {
        if (writer_.joinable()) writer_.join();
        for (const int fd : fds_) {
            if (fd >= 0) close(fd);
        }
    }
    int read_end() const { return fds_[0]; }
    // Called once the command holds the read end.
    void start() {
        if (data_ == nullptr) return;
        close(fds_[0]);
        fds_[0] = -1;
        writer_ = std::thread([this] {
            const char* p = data_->data();
            std::size_t left = data_->size();
            while (left > 0) {
                const ssize_t k = write(fds_[1], p, std::min<std::size_t>(left, 1 << 16));
                if (k < 0 && errno == EINTR) continue;
                if (k <= 0) break;
                p += k;
                left -= static_cast<std::size_t>(k);
            }
            close(fds_[1]);
            fds_[1] = -1;
        });
    }

private:
    int fds_[2] = {-1, -1};
    const std::string* data_ = nullptr;
    std::thread writer_;
};

std::vector<char*> argv_of(std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Wall time of one run, spawned the way a judge spawns the checker.
double run(const command& c) {
    for (const std::string& f : c.fresh) unlink(f.c_str());
    std::vector<std::string> args = c.argv;
    std::vector<char*> argv = argv_of(args);
    feeder feed(c);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    int cat_out = -1;
    pid_t cat_pid = -1;
    if (!c.cat.empty()) {
        run_on(cores().writer);
        cat_pid = start_cat(c.cat, cat_out);
        run_on(cores().reader);
        posix_spawn_file_actions_adddup2(&fa, cat_out, 0);
        // The clock starts once cat's first bytes are in the pipe, as a
        // judge's writer has started before the checker does.
        pollfd ready{cat_out, POLLIN, 0};
        while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
        }
    } else if (c.piped != nullptr) {
        posix_spawn_file_actions_adddup2(&fa, feed.read_end(), 0);
    } else {
        posix_spawn_file_actions_addopen(&fa, 0, c.input.c_str(), O_RDONLY, 0);
    }
    for (const int fd : {1, 2}) posix_spawn_file_actions_addopen(&fa, fd, "/dev/null", O_WRONLY, 0);
    timespec t0{};
    timespec t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "can't run %s\n", argv[0]);
        std::exit(2);
    }
    if (!c.cat.empty()) run_on(cores().before);
    feed.start();
    if (cat_out >= 0) close(cat_out);
    int status = 0;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    if (cat_pid > 0) waitpid(cat_pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&fa);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != c.expect) {
        std::string line;
        for (const std::string& a : c.argv) line += a + " ";
        std::fprintf(stderr, "%sgave status %d, not %d\n", line.c_str(), status, c.expect);
        std::exit(2);
    }
    return static_cast<double>(t1.tv_sec - t0.tv_sec) * 1e3 + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e6;
}

// Peak resident memory of one run, in KiB. The rusage of a spawned child
// also counts the memory it shared with this process before its exec, so
// instead the child is traced and its VmHWM read just before it exits.
long peak_rss_kib(const command& c) {
    std::vector<std::string> args = c.argv;
    std::vector<char*> argv = argv_of(args);
    feeder feed(c);
    int cat_out = -1;
    const pid_t cat_pid = c.cat.empty() ? -1 : start_cat(c.cat, cat_out);
    const pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        const int null = open("/dev/null", O_RDWR);
        const int in = cat_out >= 0 ? cat_out : c.piped != nullptr ? feed.read_end() : open(c.input.c_str(), O_RDONLY);
        dup2(in, 0);
        for (const int fd : {1, 2}) dup2(null, fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);  // stopped at its exec
    feed.start();
    // ptrace takes its options in the pointer argument.
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));  // NOLINT(performance-no-int-to-ptr)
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
    if (cat_out >= 0) close(cat_out);
    if (cat_pid > 0) waitpid(cat_pid, nullptr, 0);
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
    // A second floor timed in the same rounds, printed as a row of its own.
    const char* also_against = nullptr;
    command also = {};
    const char* also_target = "";
};

// Medians of the commands run in the same rounds. Two alternate; three run
// in an order that turns by one every round, since a program run right
// after itself starts faster.
std::vector<double> medians(const std::vector<const command*>& cmds, int rounds) {
    std::vector<std::vector<double>> t(cmds.size());
    for (const command* c : cmds) run(*c);  // warm the page cache and the binaries
    const std::size_t n = cmds.size();
    for (int i = 0; i < rounds; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = n == 2 ? j : (j + static_cast<std::size_t>(i)) % n;
            t[k].push_back(run(*cmds[k]));
        }
    }
    std::vector<double> m;
    for (const std::vector<double>& v : t) m.push_back(median(v));
    return m;
}

void report(const row& r) {
    std::vector<const command*> cmds = {&r.checker, &r.other};
    if (r.also_against != nullptr) cmds.push_back(&r.also);
    const std::vector<double> m = medians(cmds, r.rounds);
    const long rss = peak_rss_kib(r.checker);
    std::printf("| %s | %.3f | %s | %.3f | %.2f | %s | %ld |\n", r.name, m[0], r.against, m[1], m[0] / m[1], r.target, rss);
    if (r.also_against != nullptr) {
        std::printf("| %s | %.3f | %s | %.3f | %.2f | %s | %ld |\n", r.name, m[0], r.also_against, m[2], m[0] / m[2],
                    r.also_target, rss);
    }
    std::fflush(stdout);
}

// Writes a file in 4 KiB write(2) calls, as a contestant's stdio output
// reaches the disk: a file written in large writes is cached in large
// folios and reads several times faster than any answer a judge sees.
class file_writer {
public:
    explicit file_writer(const std::string& path) : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {
        if (fd_ < 0) {
            std::perror(path.c_str());
            std::exit(2);
        }
    }
    file_writer(const file_writer&) = delete;
    file_writer& operator=(const file_writer&) = delete;
    ~file_writer() {
        flush();
        close(fd_);
    }
    void put(const char* p, std::size_t n) {
        while (n > 0) {
            const std::size_t k = std::min(n, sizeof buf_ - used_);
            std::copy(p, p + k, buf_ + used_);
            used_ += k;
            p += k;
            n -= k;
            if (used_ == sizeof buf_) flush();
        }
    }
    void put(const std::string& s) { put(s.data(), s.size()); }
    void fill(char c, std::int64_t n) {
        const std::string block(sizeof buf_, c);
        const auto size = static_cast<std::int64_t>(block.size());
        for (; n > 0; n -= size) put(block.data(), static_cast<std::size_t>(std::min(n, size)));
    }

private:
    void flush() {
        if (used_ > 0 && write(fd_, buf_, used_) != static_cast<ssize_t>(used_)) {
            std::perror("write");
            std::exit(2);
        }
        used_ = 0;
    }
    int fd_;
    std::size_t used_ = 0;
    char buf_[4096];
};

std::string counts_text(const std::int64_t (&cnt)[26]) {
    std::string s;
    for (const std::int64_t n : cnt) s += std::to_string(n) + " ";
    return s + "\n";
}

// A palindrome of n pseudo-random letters, with a line break after it;
// cnt gets its letter counts.
std::string palindrome(std::int64_t n, std::int64_t (&cnt)[26]) {
    std::string pal(static_cast<std::size_t>(n), 'a');
    std::uint32_t x = 12345;
    for (std::int64_t i = 0; i <= (n - 1) / 2; ++i) {
        x = x * 1103515245u + 12345u;
        pal[static_cast<std::size_t>(i)] = pal[static_cast<std::size_t>(n - 1 - i)] = static_cast<char>('a' + (x >> 16) % 26);
    }
    std::fill(std::begin(cnt), std::end(cnt), 0);
    for (const char c : pal) ++cnt[c - 'a'];
    return pal + '\n';
}

// One size of the growth table: 10^e letters and the medians in ms.
struct growth_point {
    int e;
    double checker, floor, peer;
};

// The growth table as a picture: ms against letters, both axes log10, one
// line each for the checker, the read(2) floor and the fscanf peer. Plain
// SVG, a few KiB, that a browser shows as it is.
void write_growth_svg(const std::string& path, const std::vector<growth_point>& pts) {
    if (pts.empty()) return;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        std::perror(path.c_str());
        return;
    }
    double lo = pts[0].floor;
    double hi = lo;
    for (const growth_point& p : pts) {
        lo = std::min({lo, p.checker, p.floor, p.peer});
        hi = std::max({hi, p.checker, p.floor, p.peer});
    }
    const int y0 = static_cast<int>(std::floor(std::log10(lo)));
    const int y1 = static_cast<int>(std::ceil(std::log10(hi)));
    const int x0 = pts.front().e;
    const int x1 = pts.back().e;
    const double left = 64, right = 620, top = 44, bottom = 332;
    const auto x_at = [&](double e) { return left + (e - x0) * (right - left) / std::max(1, x1 - x0); };
    const auto y_at = [&](double ms) {
        return bottom - (std::log10(ms) - y0) * (bottom - top) / std::max(1, y1 - y0);
    };
    std::fprintf(f, "<!-- SPDX-License-Identifier: MIT -->\n");
    std::fprintf(f, "<!-- Written by bench/bench.cpp (checker_bench) from the figures of its growth table. -->\n");
    std::fprintf(f,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"380\" viewBox=\"0 0 640 380\" "
                 "font-family=\"sans-serif\" font-size=\"12\">\n");
    std::fprintf(f, "<rect width=\"640\" height=\"380\" fill=\"white\"/>\n");
    std::fprintf(f, "<text x=\"320\" y=\"22\" text-anchor=\"middle\" font-size=\"14\">"
                    "A palindrome from a file: median ms against letters, both axes log</text>\n");
    for (int y = y0; y <= y1; ++y) {
        const double v = std::pow(10.0, y);
        std::fprintf(f, "<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", left, y_at(v), right,
                     y_at(v));
        std::fprintf(f, "<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\">%g</text>\n", left - 6, y_at(v) + 4, v);
    }
    for (int x = x0; x <= x1; ++x) {
        std::fprintf(f, "<line x1=\"%.1f\" y1=\"%.0f\" x2=\"%.1f\" y2=\"%.0f\" stroke=\"#ddd\"/>\n", x_at(x), top,
                     x_at(x), bottom);
        std::fprintf(f, "<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\">10<tspan dy=\"-5\" font-size=\"9\">%d"
                        "</tspan></text>\n", x_at(x), bottom + 18, x);
    }
    std::fprintf(f, "<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" stroke=\"#888\"/>\n", left,
                 top, right - left, bottom - top);
    std::fprintf(f, "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">letters in the answer</text>\n",
                 (left + right) / 2, bottom + 40);
    std::fprintf(f, "<text transform=\"translate(16 %.0f) rotate(-90)\" text-anchor=\"middle\">ms, median</text>\n",
                 (top + bottom) / 2);
    struct series {
        const char* name;
        const char* colour;
        const char* dash;
        double growth_point::*ms;
    };
    const series lines[] = {
        {"fscanf peer", "#c0392b", "6 3", &growth_point::peer},
        {"read floor", "#555555", "2 3", &growth_point::floor},
        {"16_checker", "#1f5fbf", "none", &growth_point::checker},
    };
    int row = 0;
    for (const series& l : lines) {
        std::fprintf(f, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\" stroke-dasharray=\"%s\" points=\"",
                     l.colour, l.dash);
        for (const growth_point& p : pts) std::fprintf(f, "%.1f,%.1f ", x_at(p.e), y_at(p.*l.ms));
        std::fprintf(f, "\"/>\n");
        for (const growth_point& p : pts) {
            std::fprintf(f, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"><title>%s, 10^%d letters: %.3f ms"
                            "</title></circle>\n", x_at(p.e), y_at(p.*l.ms), l.colour, l.name, p.e, p.*l.ms);
        }
        const double ly = top + 18 + 18 * row++;
        std::fprintf(f, "<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" stroke=\"%s\" stroke-width=\"2\" "
                        "stroke-dasharray=\"%s\"/>\n", left + 12, ly - 4, left + 40, ly - 4, l.colour, l.dash);
        std::fprintf(f, "<text x=\"%.0f\" y=\"%.0f\">%s</text>\n", left + 46, ly, l.name);
    }
    std::fprintf(f, "</svg>\n");
    if (std::fclose(f) != 0) std::perror(path.c_str());
}

// How the cost grows with the answer: the checker, the read(2) floor and the
// fscanf peer on palindromes of 10^3 to 10^8 letters from a file, run for
// run in the same rounds. With BENCH_CHECKER_BEFORE=path another checker
// (an earlier build) runs in the same rounds too, for a side-by-side. The
// figures are drawn as bench/growth.svg, or at BENCH_GROWTH_SVG (none when
// it is empty).
//
// Whatever runs right after the peer pays for it (on a 10^7-letter file,
// 0.2-0.7 ms more than the same program later in the round), and a program
// run right after itself starts faster. So each round runs the peer first,
// then the static no-op untimed, then the others in an order that turns by
// one every round.
void growth_table(const std::string& dir) {
    const char* before = std::getenv("BENCH_CHECKER_BEFORE");
    std::printf("| letters | checker ms | read(2) floor ms | fscanf peer ms | checker / floor | peer / floor |%s\n",
                before != nullptr ? " before ms | before / floor |" : "");
    std::printf("|---|---|---|---|---|---|%s\n", before != nullptr ? "---|---|" : "");
    const std::string in = dir + "/growth.in";
    const std::string ans = dir + "/growth.ans";
    std::vector<growth_point> points;
    std::int64_t n = 1000;
    for (int e = 3; e <= 8; ++e, n *= 10) {
        std::int64_t cnt[26];
        {
            const std::string pal = palindrome(n, cnt);
            file_writer(in).put(counts_text(cnt));
            file_writer(ans).put(pal);
        }
        const command mine{{CHECKER_PATH, in, ans}, 0};
        const command floor{{READ_FLOOR_PATH, in, ans}, 0};
        const command peer{{FSCANF_PEER_PATH, in, ans}, 0};
        const command earlier{{before != nullptr ? before : CHECKER_PATH, in, ans}, 0};
        const command settle{{NOOP_PATH}, 0};
        const int rounds = e <= 5 ? 1000 : e == 6 ? 400 : e == 7 ? 100 : 21;
        std::vector<double> t[4];  // the checker, the floor, the peer, the one before
        std::vector<std::pair<const command*, std::vector<double>*>> turn = {{&mine, &t[0]}, {&floor, &t[1]}};
        if (before != nullptr) turn.emplace_back(&earlier, &t[3]);
        for (int i = -1; i < rounds; ++i) {  // round -1 warms the page cache
            const double p = run(peer);
            run(settle);
            if (i >= 0) t[2].push_back(p);
            for (std::size_t j = 0; j < turn.size(); ++j) {
                const auto& next = turn[(j + static_cast<std::size_t>(i + 1)) % turn.size()];
                const double d = run(*next.first);
                if (i >= 0) next.second->push_back(d);
            }
        }
        const double m[4] = {median(t[0]), median(t[1]), median(t[2]), before != nullptr ? median(t[3]) : 0};
        std::printf("| 10^%d | %.3f | %.3f | %.3f | %.2f | %.2f |", e, m[0], m[1], m[2], m[0] / m[1], m[2] / m[1]);
        if (before != nullptr) std::printf(" %.3f | %.2f |", m[3], m[3] / m[1]);
        std::printf("\n");
        std::fflush(stdout);
        points.push_back({e, m[0], m[1], m[2]});
    }
    unlink(in.c_str());
    unlink(ans.c_str());
    const char* svg = std::getenv("BENCH_GROWTH_SVG");
    const std::string svg_path = svg != nullptr ? svg : GROWTH_SVG_PATH;
    if (!svg_path.empty()) write_growth_svg(svg_path, points);
}

}  // namespace

// `checker_bench growth` prints the growth table alone, `checker_bench
// judges` the judge builds' table alone.
int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a reader that stops early must not kill the feeder
    char tmpl[] = "/tmp/checker_bench.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 2;
    const std::string dir = tmpl;
    const auto at = [&](const char* name) { return dir + "/" + name; };

    const std::string only = argc > 1 ? argv[1] : "";
    if (only != "judges") growth_table(dir);
    if (only == "growth") {
        rmdir(dir.c_str());
        return 0;
    }
    std::printf("\n");

    // A 10M palindrome of pseudo-random letters, and its counts.
    const std::int64_t n = 10000001;
    std::int64_t cnt[26] = {};
    const std::string pal = palindrome(n, cnt);
    file_writer(at("pal.in")).put(counts_text(cnt));
    file_writer(at("pal.ans")).put(pal);
    file_writer(at("aba.in")).put("2 1");
    file_writer(at("aba.ans")).put("aba\n");
    {
        file_writer w(at("aba_long.ans"));
        w.put("aba");
        w.fill('c', std::int64_t{256} << 20);
        w.put("\n");
    }
    {
        file_writer w(at("spaces.ans"));
        w.fill(' ', std::int64_t{64} << 20);
        w.put("aba\n");
    }
    const std::string feedback = at("feedback");
    mkdir(feedback.c_str(), 0755);

    const std::string checker = CHECKER_PATH;
    const std::string example_in = std::string(EXAMPLE_DIR) + "/input.txt";
    const std::string example_ans = std::string(EXAMPLE_DIR) + "/answer.txt";
    const command noop{{NOOP_PATH}, 0};
    const command checker_aba{{checker, at("aba.in"), at("aba.ans")}, 0};
    // The piped answer comes from `cat`, a separate process, as a judge's
    // pipe does; the floors read it on the pipe as it is and on a 1 MiB pipe.
    const auto by_cat = [&](const std::string& program) {
        command c{{program, at("pal.in"), "/dev/stdin"}, 0};
        c.cat = at("pal.ans");
        return c;
    };
    const command floor_pipe = by_cat(READ_FLOOR_PATH);
    const command floor_raised = by_cat(READ_FLOOR_RAISED_PATH);
    std::vector<row> rows = {
        {"small test", {{checker, example_in, example_ans}, 0}, "static no-op", noop, 3000, "<= 1.10"},
    };
#ifdef TESTLIB_PATH
    rows.push_back({"small test, testlib", {{TESTLIB_PATH, example_in, example_ans, example_ans}, 0},
                    "static no-op", noop, 3000, "<= 1.10"});
#endif
#ifdef KATTIS_PATH
    // Exit 42 is its acceptance; its answer comes on standard input.
    rows.push_back({"small test, CLICS",
                    {{KATTIS_PATH, example_in, example_ans, feedback}, 42, example_ans, nullptr,
                     {feedback + "/judgemessage.txt", feedback + "/teammessage.txt"}},
                    "static no-op", noop, 3000, "<= 1.10"});
#endif
    rows.insert(rows.end(), {
        {"10M palindrome", {{checker, at("pal.in"), at("pal.ans")}, 0}, "read floor",
         {{READ_FLOOR_PATH, at("pal.in"), at("pal.ans")}, 0}, 60, "<= 1.6"},
        {"10M palindrome", {{checker, at("pal.in"), at("pal.ans")}, 0}, "fscanf peer",
         {{FSCANF_PEER_PATH, at("pal.in"), at("pal.ans")}, 0}, 30, "<= 0.20"},
        // A pipe can't be read from both ends: the checker holds the front half, five bits a letter.
        {"10M, piped", by_cat(checker), "floor, 64 KiB pipe", floor_pipe, 60,
         "RSS ~ total x 5/16", "floor, 1 MiB pipe", floor_raised, "<= 1.25"},
        {"aba + 256 MiB more token", {{checker, at("aba.in"), at("aba_long.ans")}, 0}, "checker on aba", checker_aba,
         1000, "<= 1.5, < 4 MiB"},
        {"/dev/zero as the answer", {{checker, at("aba.in"), "/dev/zero"}, 1}, "checker on aba", checker_aba, 1000,
         "at once"},
        {"64 MiB blanks, aba", {{checker, at("aba.in"), at("spaces.ans")}, 0}, "read floor",
         {{READ_FLOOR_PATH, at("aba.in"), at("spaces.ans")}, 0}, 40, "<= 1.2"},
    });
    // The cost of a reason: the protocol programs on a 10M answer whose fault
    // is its outermost pair, and on one whose fault is found only by the
    // tally, against the read floor; and on an answer of 2^31-1 zero bytes
    // (a sparse file, and /dev/zero on a pipe-like stdin) against the silent
    // checker on the same answer.
    std::vector<std::string> reason_files;
#if defined(TESTLIB_PATH) && defined(KATTIS_PATH)
    {
        std::string far = pal;
        far[static_cast<std::size_t>(n - 1)] = far[static_cast<std::size_t>(n - 1)] == 'z' ? 'y' : 'z';
        file_writer(at("far.ans")).put(far);
        // The same palindrome against counts with two letters moved: only the tally finds it.
        std::int64_t moved[26] = {};
        std::copy(std::begin(cnt), std::end(cnt), std::begin(moved));
        const int from = cnt[0] >= 2 ? 0 : 1;
        moved[from] -= 2;
        moved[from == 0 ? 1 : 0] += 2;
        file_writer(at("tally.in")).put(counts_text(moved));
        std::int64_t zero_counts[26] = {2147483647};
        file_writer(at("zero.in")).put(counts_text(zero_counts));
        {
            const int fd = open(at("zero.ans").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ftruncate(fd, 2147483647) != 0) {
                std::perror("zero.ans");
                return 2;
            }
            close(fd);
        }
        reason_files = {"far.ans", "tally.in", "zero.in", "zero.ans"};
        const std::vector<std::string> msg = {feedback + "/judgemessage.txt", feedback + "/teammessage.txt"};
        const command floor_far{{READ_FLOOR_PATH, at("pal.in"), at("far.ans")}, 0};
        const command floor_tally{{READ_FLOOR_PATH, at("tally.in"), at("pal.ans")}, 0};
        const command silent_zero{{checker, at("zero.in"), at("zero.ans")}, 1};
        const command silent_dev_zero{{checker, at("zero.in"), "/dev/zero"}, 1};
        rows.insert(rows.end(), {
            {"10M, outer pair differs, testlib", {{TESTLIB_PATH, at("pal.in"), at("far.ans"), at("far.ans")}, 1},
             "read floor", floor_far, 60, "<= 1.3"},
            {"10M, outer pair differs, CLICS", {{KATTIS_PATH, at("pal.in"), at("far.ans"), feedback}, 43,
             at("far.ans"), nullptr, msg}, "read floor", floor_far, 60, "<= 1.3"},
            {"10M, tally differs, testlib", {{TESTLIB_PATH, at("tally.in"), at("pal.ans"), at("pal.ans")}, 1},
             "read floor", floor_tally, 60, "<= 1.3"},
            {"10M, tally differs, silent checker", {{checker, at("tally.in"), at("pal.ans")}, 1},
             "read floor", floor_tally, 60, "(for comparison)"},
            {"10M, tally differs, CLICS", {{KATTIS_PATH, at("tally.in"), at("pal.ans"), feedback}, 43, at("pal.ans"),
             nullptr, msg}, "read floor", floor_tally, 60, "<= 1.3"},
            {"2^31-1 zero bytes, testlib", {{TESTLIB_PATH, at("zero.in"), at("zero.ans"), at("zero.ans")}, 1},
             "silent on it", silent_zero, 300, "about 1"},
            {"2^31-1 zero bytes, CLICS", {{KATTIS_PATH, at("zero.in"), at("zero.ans"), feedback}, 43, at("zero.ans"),
             nullptr, msg}, "silent on it", silent_zero, 300, "about 1"},
            {"/dev/zero, CLICS on stdin", {{KATTIS_PATH, at("zero.in"), at("zero.ans"), feedback}, 43, "/dev/zero",
             nullptr, msg}, "silent on /dev/zero", silent_dev_zero, 300, "about 1"},
        });
    }
#endif
    if (only != "judges") {
        std::printf("| case | ms | against | its ms | ratio | target | RSS KiB |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
        for (const row& r : rows) report(r);
    }

    // ---- The single file as judges build it. Each build's rows against
    // floors in the same rounds: its start-up against the static no-op and,
    // when linked dynamically, against an empty program built the same way;
    // the 10M answer from a file, and from a pipe that `cat` fills against
    // both pipe floors (the pipe as it is, and widened to 1 MiB) in the same
    // rounds; the whitespace run. BENCH_JUDGE_BUILDS="name=dir,..." names other builds
    // instead (each dir holding 16_checker and empty).
    {
        struct judge_build {
            std::string name;
            std::string dir;
            bool dynamic;
            const char* o2;  // the targets of -O2 builds, or of -O0 ones
        };
        std::vector<judge_build> builds;
        if (const char* env = std::getenv("BENCH_JUDGE_BUILDS")) {
            std::string list = env;
            for (std::size_t at = 0; at < list.size();) {
                std::size_t end = list.find(',', at);
                if (end == std::string::npos) end = list.size();
                const std::string item = list.substr(at, end - at);
                const std::size_t eq = item.rfind('=');  // a name may hold one: -std=c++17
                // Taken as dynamic; a name with -O0 in it gets the -O0 targets.
                const std::string name = item.substr(0, eq);
                const char* level = name.find("-O0") != std::string::npos ? "O0" : "O2";
                if (eq != std::string::npos) builds.push_back({name, item.substr(eq + 1), true, level});
                at = end + 1;
            }
        } else {
            const std::string d = JUDGE_BUILD_DIR;
            builds = {
                {"g++ -O2 -std=c++17 dyn", d + "/gxx-O2", true, "O2"},
                {"g++ -O2 -static", d + "/gxx-O2-static", false, "O2"},
                {"g++ -O2 -std=gnu++23 -static", d + "/gxx-gnu23-static", false, "O2"},
                {"g++ -O0 dyn", d + "/gxx-O0", true, "O0"},
                {"clang++ -O2 -static", d + "/clangxx-O2-static", false, "O2"},
                {"clang++ -O2 dyn", d + "/clangxx-O2", true, "O2"},
            };
        }
        std::printf("\n| build | case | ms | against | its ms | ratio | target |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
        const command floor_file{{READ_FLOOR_PATH, at("pal.in"), at("pal.ans")}, 0};
        const command floor_spaces{{READ_FLOOR_PATH, at("aba.in"), at("spaces.ans")}, 0};
        const auto line = [](const std::string& build, const char* what, const char* against, double a, double b,
                             const char* target) {
            std::printf("| %s | %s | %.3f | %s | %.3f | %.2f | %s |\n", build.c_str(), what, a, against, b, a / b, target);
            std::fflush(stdout);
        };
        const auto pair = [](const command& x, const command& y, int rounds, double& a, double& b) {
            std::vector<double> mine;
            std::vector<double> theirs;
            run(x);
            run(y);
            for (int i = 0; i < rounds; ++i) {
                mine.push_back(run(x));
                theirs.push_back(run(y));
            }
            a = median(mine);
            b = median(theirs);
        };
        for (const judge_build& b : builds) {
            const std::string exe = b.dir + "/16_checker";
            const bool o2 = std::string(b.o2) == "O2";
            double x = 0;
            double y = 0;
            const command small{{exe, example_in, example_ans}, 0};
            pair(small, noop, 1500, x, y);
            line(b.name, "small test", "static no-op", x, y, b.dynamic && o2 ? "<= 1.15" : "<= 1.10");
            if (b.dynamic) {
                pair(small, command{{b.dir + "/empty"}, 0}, 1500, x, y);
                line(b.name, "small test", "empty, same build", x, y, "");
            }
            // More rounds than the rows above: on a shared machine these ratios
            // move by a tenth between runs of 60.
            pair(command{{exe, at("pal.in"), at("pal.ans")}, 0}, floor_file, 200, x, y);
            line(b.name, "10M, file", "read floor", x, y, o2 ? "<= 1.25" : "<= 1.6");
            // Both floors in the same rounds: the pipe as cat made it, and widened.
            const command piped = by_cat(exe);
            const std::vector<double> m = medians({&piped, &floor_pipe, &floor_raised}, 120);
            line(b.name, "10M, piped", "floor, 64 KiB pipe", m[0], m[1], o2 ? "<= 1.15" : "<= 2.0");
            line(b.name, "10M, piped", "floor, 1 MiB pipe", m[0], m[2], o2 ? "<= 1.25" : "<= 1.4");
            pair(command{{exe, at("aba.in"), at("spaces.ans")}, 0}, floor_spaces, 100, x, y);
            line(b.name, "64 MiB blanks, aba", "read floor", x, y, o2 ? "<= 1.2" : "");
        }
    }
    // ---- end of the judge builds

    for (const char* f : {"/judgemessage.txt", "/teammessage.txt"}) unlink((feedback + f).c_str());
    rmdir(feedback.c_str());
    for (const char* f : {"pal.in", "pal.ans", "aba.in", "aba.ans", "aba_long.ans", "spaces.ans"}) unlink(at(f).c_str());
    for (const std::string& f : reason_files) unlink(at(f.c_str()).c_str());
    rmdir(dir.c_str());
    return 0;
}
