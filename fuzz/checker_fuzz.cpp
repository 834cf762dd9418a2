// Feeds arbitrary bytes through the checker's own reading and judging code as
// the test input and the answer, from a regular file and from a pipe, with
// and without reasons, and checks that all of them agree and, where the
// counts are simple, match the rules and the reason worked out another way.
//
// The first byte picks how the rest is used:
//   bits 0-1  0: raw, split by the next byte; 1: 26 small counts from 26 bytes,
//             the answer after them; 2 and 3: the answer is the rest mirrored
//             (3: with a middle letter), the counts taken from it and nudged.
//   bit 2     a byte of the mirrored answer is changed, by the knob.
//   bit 3     whitespace before the answer, so that its token starts just
//             before the first read block ends.

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "answer_check.h"
#include "input_file.h"
#include "letter_counts.h"

namespace {

input_file in;
input_file ans;

std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int memory_file(const std::string& bytes) {
    const int fd = memfd_create("checker_fuzz", 0);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    return fd;
}

int pipe_file(const std::string& bytes) {
    int fds[2];
    if (pipe(fds) != 0) abort();
    // Room for the whole answer, so it can be written before it is read.
    if (fcntl(fds[1], F_SETPIPE_SZ, 1 << 20) < 0) abort();
    if (write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    close(fds[1]);
    return fds[0];
}

// The same calls as main, in the same order; false when the counts can't be read.
bool judge(const std::string& input, const std::string& answer, bool piped, detail d, verdict& v) {
    const int in_fd = memory_file(input);
    const int ans_fd = piped ? pipe_file(answer) : memory_file(answer);
    if (!in.open(fd_path(in_fd).c_str()) || !ans.open(fd_path(ans_fd).c_str())) abort();
    close(in_fd);
    close(ans_fd);
    letter_counts c;
    const bool counted = read_counts(in, c);
    if (counted) v = check_answer(ans, read_answer(ans), c, d);
    in.close();
    ans.close();
    return counted;
}

bool same(const verdict& a, const verdict& b) {
    return a.why == b.why && a.at == b.at && a.at2 == b.at2 && a.first == b.first && a.second == b.second &&
           a.length == b.length && a.letter == b.letter && a.tally == b.tally && a.count == b.count &&
           a.head.size == b.head.size && a.head.cut == b.head.cut &&
           std::memcmp(a.head.bytes, b.head.bytes, a.head.size) == 0;
}

bool space(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && space(text[i])) ++i;
        const std::size_t from = i;
        while (i < text.size() && !space(text[i])) ++i;
        if (i > from) out.push_back(text.substr(from, i - from));
    }
    return out;
}

// The expected reason, worked out plainly, or false when the test input
// isn't 26 plain counts.
bool expected(const std::string& input, const std::string& answer, reason& why, std::int64_t& at) {
    const std::vector<std::string> in_tokens = tokens(input);
    if (in_tokens.size() < 26) return false;
    std::vector<long> cnt;
    long total = 0;
    long odd = 0;
    for (std::size_t i = 0; i < 26; ++i) {
        if (in_tokens[i].size() > 6) return false;
        for (const char ch : in_tokens[i]) {
            if (ch < '0' || ch > '9') return false;
        }
        cnt.push_back(std::stol(in_tokens[i]));
        total += cnt.back();
        odd += cnt.back() % 2;
    }
    at = 0;
    const std::vector<std::string> ans_tokens = tokens(answer);
    if (ans_tokens.empty()) {
        why = total == 0 ? reason::empty_answer : reason::missing;
        return true;
    }
    const std::string& token = ans_tokens.front();
    if (odd > 1) {
        why = std::strtoll(token.c_str(), nullptr, 10) == -1 ? reason::minus_one : reason::not_minus_one;
        return true;
    }
    const auto n = static_cast<std::size_t>(total);
    if (token.size() < n) {
        why = reason::too_short;
        at = static_cast<std::int64_t>(token.size());
        return true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (token[i] < 'a' || token[i] > 'z') {
            why = reason::not_a_letter;
            at = static_cast<std::int64_t>(i);
            return true;
        }
    }
    for (std::size_t i = 0; i < n / 2; ++i) {
        if (token[i] != token[n - 1 - i]) {
            why = reason::pair_differs;
            at = static_cast<std::int64_t>(i);
            return true;
        }
    }
    std::vector<long> seen(26);
    for (std::size_t i = 0; i < n; ++i) ++seen[static_cast<std::size_t>(token[i] - 'a')];
    for (std::size_t i = 0; i < 26; ++i) {
        if (seen[i] != cnt[i]) {
            why = reason::tally_differs;
            at = static_cast<std::int64_t>(i);
            return true;
        }
    }
    why = n > 0 ? reason::palindrome : reason::nothing_examined;
    return true;
}

// The fact that places each reason, from a verdict.
std::int64_t place(const verdict& v) {
    switch (v.why) {
        case reason::too_short:
            return v.length;
        case reason::not_a_letter:
        case reason::pair_differs:
            return v.at;
        case reason::tally_differs:
            return v.letter;
        default:
            return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int mode = data[0] & 3;
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::uint8_t knob = data[1];
    std::string input;
    std::string answer;
    if (mode == 0) {
        const std::size_t split = rest.empty() ? 0 : knob % (rest.size() + 1);
        input = rest.substr(0, split);
        answer = rest.substr(split);
    } else if (mode == 1) {
        if (rest.size() < 26) return 0;
        for (std::size_t i = 0; i < 26; ++i) input += std::to_string(static_cast<unsigned char>(rest[i]) % 5) + " ";
        answer = rest.substr(26);
    } else {
        std::string half;
        for (const char ch : rest) half += static_cast<char>('a' + static_cast<unsigned char>(ch) % 26);
        answer = half;
        if (mode == 3) answer += static_cast<char>('a' + knob % 26);
        answer.append(half.rbegin(), half.rend());
        std::vector<int> cnt(26);
        for (const char ch : answer) ++cnt[static_cast<std::size_t>(ch - 'a')];
        if (knob & 0x80) ++cnt[knob % 26];  // a count one off, or an odd one more
        for (const int n : cnt) input += std::to_string(n) + "\n";
        if ((data[0] & 4) != 0 && !answer.empty()) {
            const char bytes[] = {' ', '\0', 'A', '{', 'z', 'a'};
            answer[(knob * 7919u) % answer.size()] = bytes[knob % sizeof bytes];
        }
        if (knob & 0x40) answer = " \n" + answer + (knob & 0x20 ? "x" : " tail");
    }
    if ((data[0] & 8) != 0) answer.insert(0, input_file::block - 1 - knob % 16, (knob & 1) ? '\n' : ' ');

    verdict file;
    verdict piped;
    verdict quick_file;
    verdict quick_piped;
    const bool counted = judge(input, answer, false, detail::reason, file);
    if (judge(input, answer, true, detail::reason, piped) != counted) abort();
    judge(input, answer, false, detail::status_only, quick_file);
    judge(input, answer, true, detail::status_only, quick_piped);
    if (!counted) return 0;
    // Every way of reading gives the same verdict, and the same reason.
    if (!same(file, piped)) abort();
    if (quick_file.accepted() != file.accepted() || quick_piped.accepted() != file.accepted()) abort();
    reason why{};
    std::int64_t at = 0;
    if (expected(input, answer, why, at) && (file.why != why || place(file) != at)) abort();
    return 0;
}
