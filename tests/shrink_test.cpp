// SPDX-License-Identifier: MIT
// An answer file that shrinks while it is judged: the checker reads it with
// read and pread, so a short read is the end of the token and the verdict a
// rejection, never a crash (a mapped file would raise SIGBUS instead).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "answer_check.h"
#include "input_file.h"
#include "letter_counts.h"
#include "test_files.h"
#include "texts.h"
#include "verdict_table.h"

namespace {

constexpr std::int64_t block = static_cast<std::int64_t>(input_file::block);

struct shrink_case {
    const char* name;
    std::int64_t size;  // what the answer is cut to; negative counts back from total
    bool regrow;        // then extended back to its length, the cut-off part now zero bytes
};

const shrink_case shrink_cases[] = {
    {"to_nothing", 0, false},
    {"to_100_bytes", 100, false},
    {"to_just_past_the_first_block", block + 1, false},
    {"to_one_short_of_total", -1, false},
    {"to_100_bytes_then_zero_filled", 100, true},
    {"to_one_short_then_zero_filled", -1, true},
};

// The files in static storage, as main keeps them, and reused from run to
// run: each cut run follows a whole one, so for a stretch of under two
// blocks, whose far end is read at the same offset both times, the bytes a
// short read did not give are still in the buffer, right ones.
input_file in_file;
input_file ans_file;

// Judges answer against input as main does, with the answer cut as k says
// between read_answer, which has read the first block, and check_answer (not
// cut when k is nullptr).
void judge_cut(const std::string& input, const std::string& answer, const shrink_case* k, detail d, verdict& v) {
    ASSERT_TRUE(in_file.open(input.c_str()));
    ASSERT_TRUE(ans_file.open(answer.c_str()));
    letter_counts c;
    ASSERT_TRUE(read_counts(in_file, c));
    const answer_token token = read_answer(ans_file);
    ASSERT_EQ(token, answer_token::present);
    if (k != nullptr) {
        const int fd = open(answer.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, k->size >= 0 ? k->size : c.total + k->size), 0);
        if (k->regrow) {
            EXPECT_EQ(ftruncate(fd, c.total), 0);
        }
        close(fd);
    }
    v = check_answer(ans_file, token, c, d);
    in_file.close();
    ans_file.close();
}

TEST(shrinking_answer, cut_after_the_first_read_is_rejected) {
    const temp_dir dir;
    for (const std::size_t n : {std::size_t{100001}, std::size_t{1000001}}) {
        const std::string s = palindrome_of(n);
        const std::string input = dir.write("input", counts_of(s));
        for (const detail d : {detail::status_only, detail::reason}) {
            for (const shrink_case& k : shrink_cases) {
                SCOPED_TRACE(std::to_string(n) + " letters, " + (d == detail::status_only ? "status_only" : "reason") +
                             ", cut " + k.name);
                verdict whole;
                judge_cut(input, dir.write("answer", s), nullptr, d, whole);
                EXPECT_TRUE(whole.accepted()) << "not cut";
                verdict v;
                judge_cut(input, dir.write("answer", s), &k, d, v);
                EXPECT_FALSE(v.accepted());
                // Whatever the verdict holds must make a line that can be printed.
                EXPECT_NE(explain(v).text[0], '\0');
            }
        }
    }
}

// Until destroyed: cuts the file at path to one length after another, each
// time writing text back in 1 MiB pieces (readers also meet a file that is
// growing) and leaving it whole for a while.
class racing_writer {
public:
    racing_writer(const std::string& path, const std::string& text) : text_(text), fd_(open(path.c_str(), O_WRONLY | O_CLOEXEC)) {
        if (fd_ >= 0) thread_ = std::thread([this] { run(); });
    }
    ~racing_writer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    racing_writer(const racing_writer&) = delete;
    racing_writer& operator=(const racing_writer&) = delete;

    std::int64_t rewrites() const { return rewrites_.load(); }

private:
    void run() {
        const std::int64_t total = static_cast<std::int64_t>(text_.size());
        const std::int64_t cuts[] = {0, 100, block + 1, total / 2, total - 1};
        constexpr std::int64_t piece = std::int64_t{1} << 20;
        for (std::size_t i = 0; !stop_.load(); ++i) {
            if (ftruncate(fd_, cuts[i % 5]) != 0) return;
            for (std::int64_t at = 0; at < total && !stop_.load(); at += piece) {
                const std::size_t n = static_cast<std::size_t>(std::min(piece, total - at));
                if (pwrite(fd_, text_.data() + at, n, at) != static_cast<ssize_t>(n)) return;
            }
            ++rewrites_;
            // Left whole for 0 to 15 ms, about what judging it takes, so that
            // some runs see it whole and some are cut in the middle of the scan.
            std::this_thread::sleep_for(std::chrono::milliseconds(i * 7 % 16));
        }
    }

    const std::string& text_;
    const int fd_;
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> rewrites_{0};
    std::thread thread_;
};

// Another thread cuts and rewrites the answer while the real executable
// judges it again and again: each run must exit 0 or 1, never by a signal.
TEST(shrinking_answer, racing_writer_never_kills_the_checker) {
    const std::string s = palindrome_of(10000001);
    const temp_dir dir;
    const std::string input = dir.write("input", counts_of(s));
    const std::string answer = dir.write("answer", s);
    int runs = 0;
    int accepted = 0;
    {
        const racing_writer writer(answer, s);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        for (; runs < 200 && std::chrono::steady_clock::now() < deadline; ++runs) {
            const run_result r = run_checker({input, answer});
            ASSERT_TRUE(r.status == 0 || r.status == 1) << "run " << runs << ": status " << r.status << " (-1: a signal)";
            accepted += r.status == 0;
        }
        ASSERT_GT(writer.rewrites(), 0) << "the writer never ran";
    }
    RecordProperty("runs", runs);
    RecordProperty("accepted", accepted);

    // Left whole again, the same file is accepted.
    dir.write("answer", s);
    EXPECT_EQ(run_checker({input, answer}).status, 0);
}

}  // namespace
