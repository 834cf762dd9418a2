// Feeds arbitrary bytes through the checker's own reading and judging code as
// the test input and the answer, and where the counts are simple checks the
// verdict against the rules worked out another way.
//
// The first byte picks how the rest is used:
//   bits 0-1  0: raw, split by the next byte; 1: 26 small counts from 26 bytes,
//             the answer after them; 2 and 3: the answer is the rest mirrored
//             (3: with a middle letter), the counts taken from it and nudged.
//   bit 2     the answer comes through a pipe instead of a regular file.
//   bit 3     whitespace before the answer, so that its token starts just
//             before the first read block ends and has to be mapped (file)
//             or copied (pipe) rather than used where it was read.

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "answer_check.h"
#include "input_file.h"
#include "letter_counts.h"

namespace {

int memory_file(const std::string& bytes) {
    const int fd = memfd_create("checker_fuzz", 0);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    if (lseek(fd, 0, SEEK_SET) != 0) abort();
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

// The same calls as main, in the same order.
int judge(const std::string& input, const std::string& answer, bool piped) {
    input_file in(memory_file(input));
    input_file ans(piped ? pipe_file(answer) : memory_file(answer));
    letter_counts c;
    const bool counted = read_counts(in, c);
    return counted ? check_answer(ans, read_answer(ans), c) : 1;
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

// The expected status, or -1 when the test input isn't 26 plain counts.
int expected(const std::string& input, const std::string& answer) {
    const std::vector<std::string> in = tokens(input);
    if (in.size() < 26) return -1;
    std::vector<long> cnt;
    long total = 0;
    long odd = 0;
    for (std::size_t i = 0; i < 26; ++i) {
        if (in[i].empty() || in[i].size() > 6) return -1;
        for (const char ch : in[i]) {
            if (ch < '0' || ch > '9') return -1;
        }
        cnt.push_back(std::stol(in[i]));
        total += cnt.back();
        odd += cnt.back() % 2;
    }
    const std::vector<std::string> ans = tokens(answer);
    if (ans.empty()) return total == 0 ? 0 : 1;
    const std::string& token = ans.front();
    if (odd > 1) {
        errno = 0;
        return std::strtoll(token.c_str(), nullptr, 10) == -1 ? 0 : 1;
    }
    std::string examined = token;
    examined.resize(static_cast<std::size_t>(total), '\0');
    if (examined != std::string(examined.rbegin(), examined.rend())) return 1;
    std::vector<long> seen(26);
    for (const char ch : examined) {
        if (ch < 'a' || ch > 'z') return 1;
        ++seen[static_cast<std::size_t>(ch - 'a')];
    }
    return seen == cnt ? 0 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int mode = data[0] & 3;
    const bool piped = (data[0] & 4) != 0;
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
        if (knob & 0x40) answer = " \n" + answer + (knob & 0x20 ? "x" : " tail");
    }
    if ((data[0] & 8) != 0) answer.insert(0, input_file::block - 1 - knob % 16, (knob & 1) ? '\n' : ' ');
    const int status = judge(input, answer, piped);
    if (status != 0 && status != 1) abort();
    const int want = expected(input, answer);
    if (want >= 0 && status != want) abort();
    return 0;
}
