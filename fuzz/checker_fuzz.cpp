// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes through the checker's own reading and judging code as
// the test input and the answer, from a regular file and from a pipe, with
// and without reasons, and checks that their verdicts agree and, where the
// counts are simple, that each scan's reason is the one worked out plainly
// for its own order (outside in for a file, front to back for a pipe). With
// reasons or without, each scan's outcome is the same, and the head that
// the contestant's text is made from is the answer's first bytes.
//
// The first byte picks how the rest is used:
//   bits 0-1  0: raw, split by the next byte; 1: 26 small counts from 26 bytes,
//             the answer after them; 2 and 3: the answer is the rest mirrored
//             (3: with a middle letter), the counts taken from it and nudged.
//   bit 2     a byte of the mirrored answer is changed, by the knob.
//   bit 3     whitespace before the answer, so that its token starts just
//             before the first read block ends.

#include <algorithm>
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
#include "answer_head.h"
#include "input_file.h"
#include "letter_counts.h"
#include "reasons.h"
#include "fuzz_files.h"

namespace {

input_file in;
input_file ans;

// The same calls as main, in the same order, and with reasons the answer's
// head read first, as the judge protocols read it; false when the counts
// can't be read.
bool judge(const std::string& input, const std::string& answer, bool piped, detail d, verdict& v,
           answer_head& head) {
    const int in_fd = memory_file(input);
    const int ans_fd = piped ? pipe_file(answer) : memory_file(answer);
    if (!in.open(fd_path(in_fd).c_str()) || !ans.open(fd_path(ans_fd).c_str())) abort();
    close(in_fd);
    close(ans_fd);
    letter_counts c;
    const bool counted = read_counts(in, c);
    if (counted) {
        const answer_token token = read_answer(ans);
        head = answer_head{};
        if (d == detail::reason && token == answer_token::present) read_head(ans, head);
        v = check_answer(ans, token, c, d);
    }
    in.close();
    ans.close();
    return counted;
}

bool same(const verdict& a, const verdict& b) {
    return a.why == b.why && a.at == b.at && a.at2 == b.at2 && a.first == b.first && a.second == b.second &&
           a.length == b.length && a.exact == b.exact && a.at_eof == b.at_eof && a.more == b.more &&
           a.longer == b.longer && a.letter == b.letter && a.tally == b.tally && a.count == b.count &&
           a.head.size == b.head.size && a.head.cut == b.head.cut &&
           std::memcmp(a.head.bytes, b.head.bytes, a.head.size) == 0;
}

// 0 accepted, 1 rejected, 2 not judged.
int outcome_of(const verdict& v) { return !v.judged() ? 2 : v.accepted() ? 0 : 1; }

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

// What a reason says, worked out plainly from the bytes.
struct model {
    reason why = reason::unreadable;
    std::int64_t at = 0;  // the fact that places it, as place() gives it
    bool exact = false;
    bool at_eof = false;
    bool more = false;
    bool longer = false;
};

constexpr std::int64_t wide = static_cast<std::int64_t>(input_file::block);

// The token from its first byte to the end of the file; -1 past the end.
struct bytes_from {
    std::string t;
    int operator()(std::int64_t i) const {
        return i < static_cast<std::int64_t>(t.size()) ? static_cast<unsigned char>(t[static_cast<std::size_t>(i)]) : -1;
    }
};

bool end_byte(int c) { return c < 0 || std::isspace(c) != 0; }
bool letter(int c) { return c >= 'a' && c <= 'z'; }

// The block of pairs around pair q, as the checker's reasons read it.
struct win {
    std::int64_t front, front_end, back, back_end;
    bool touch;
    win(std::int64_t n, std::int64_t q) {
        const std::int64_t half = n / 2;
        front = q - q % wide;
        front_end = std::min(front + wide, n - half);
        back_end = n - front;
        back = std::max(n - front - wide, n - half);
        touch = front_end == n - half;
    }
};

// Whether a byte that starts another token lies in (p, to).
bool token_after(const bytes_from& b, std::int64_t p, std::int64_t to) {
    for (std::int64_t i = p + 1; i < to; ++i) {
        if (b(i) >= 0 && std::isspace(b(i)) == 0) return true;
    }
    return false;
}

// The end of the file at e, as far as a file's reason reads it.
model file_end(std::int64_t n, std::int64_t e) {
    const win w(n, 0);
    model m;
    m.why = reason::too_short;
    m.at_eof = true;
    m.exact = e < w.front_end || e > w.back || w.touch;
    m.at = m.exact ? e : w.back;
    return m;
}

model short_at(std::int64_t p, bool exact, bool more) {
    model m;
    m.why = reason::too_short;
    m.at = p;
    m.exact = exact;
    m.more = more;
    return m;
}

model at_of(reason why, std::int64_t at) {
    model m;
    m.why = why;
    m.at = at;
    return m;
}

// The reason of a file, scanned outside in: the window around the outermost
// pair at fault; a token end there first, then that pair's fault.
bool file_reason(const bytes_from& b, std::int64_t n, model& m) {
    const std::int64_t half = n / 2;
    std::int64_t q = -1;
    for (std::int64_t i = 0; i < half && q < 0; ++i) {
        if (!letter(b(i)) || b(i) != b(n - 1 - i)) q = i;
    }
    if (q < 0 && n % 2 != 0 && !letter(b(half))) q = half;
    if (q < 0) return false;
    const win w(n, q);
    for (std::int64_t p = w.front; p < w.front_end; ++p) {
        if (b(p) < 0) {
            m = file_end(n, p);
            return true;
        }
        if (end_byte(b(p))) {
            m = short_at(p, true, token_after(b, p, w.touch ? w.back_end : w.front_end));
            return true;
        }
    }
    for (std::int64_t p = w.back; p < w.back_end; ++p) {
        if (b(p) < 0) {
            m = file_end(n, p);
            return true;
        }
        if (end_byte(b(p))) {
            m = short_at(p, w.touch, w.touch && token_after(b, p, w.back_end));
            return true;
        }
    }
    for (std::int64_t i = w.front; i < std::min(w.front_end, half); ++i) {
        if (!letter(b(i))) m = at_of(reason::not_a_letter, i);
        else if (!letter(b(n - 1 - i))) m = at_of(reason::not_a_letter, n - 1 - i);
        else if (b(i) != b(n - 1 - i)) m = at_of(reason::pair_differs, i);
        else continue;
        return true;
    }
    m = at_of(reason::not_a_letter, half);
    return true;
}

// The reason of a stream, read front to back: the first byte that is not a
// letter in the front half, else the first of the back half that does not
// mirror its pair; a token end a little further on comes first.
bool stream_reason(const bytes_from& b, std::int64_t n, model& m) {
    const std::int64_t half = n / 2;
    for (std::int64_t p = 0; p < n - half; ++p) {
        if (letter(b(p))) continue;
        const win w(n, p);
        const std::int64_t to = w.touch ? w.back_end : w.front_end;
        for (std::int64_t e = p; e < to; ++e) {
            if (b(e) < 0) {
                m = file_end(n, e);
                return true;
            }
            if (end_byte(b(e))) {
                m = short_at(e, true, token_after(b, e, to));
                return true;
            }
        }
        m = at_of(reason::not_a_letter, p);
        return true;
    }
    for (std::int64_t p = n - half; p < n; ++p) {
        if (letter(b(p)) && b(p) == b(n - 1 - p)) continue;
        const win w(n, n - 1 - p);
        for (std::int64_t e = p; e < w.back_end; ++e) {
            if (b(e) < 0) {
                m = file_end(n, e);
                return true;
            }
            if (end_byte(b(e))) {
                m = short_at(e, w.touch, w.touch && token_after(b, e, w.back_end));
                return true;
            }
        }
        m = at_of(letter(b(p)) ? reason::pair_differs : reason::not_a_letter, letter(b(p)) ? n - 1 - p : p);
        return true;
    }
    return false;
}

// The expected reason, worked out plainly, or false when the test input
// isn't 26 plain counts.
bool expected(const std::string& input, const std::string& answer, bool piped, model& m) {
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
    m = model{};
    const std::vector<std::string> ans_tokens = tokens(answer);
    if (ans_tokens.empty()) {
        m.why = total == 0 ? reason::empty_answer : reason::missing;
        return true;
    }
    const std::string& token = ans_tokens.front();
    if (odd > 1) {
        m.why = std::strtoll(token.c_str(), nullptr, 10) == -1 ? reason::minus_one : reason::not_minus_one;
        return true;
    }
    bytes_from b;
    std::size_t start = 0;
    while (space(answer[start])) ++start;
    b.t = answer.substr(start);
    const std::int64_t n = total;
    if (piped ? stream_reason(b, n, m) : file_reason(b, n, m)) {
        // A token that reads as -1: a minus, zeros, a 1, and no digit next.
        const std::string head = b.t.substr(0, 64);
        std::size_t i = 1;
        while (i < head.size() && head[i] == '0') ++i;
        if (head.size() >= 2 && head[0] == '-' && i < head.size() && head[i] == '1' &&
            (i + 1 == head.size() ? head.size() < 64 : !std::isdigit(static_cast<unsigned char>(head[i + 1])))) {
            m = model{};
            m.why = reason::minus_one_possible;
        }
        return true;
    }
    std::vector<long> seen(26);
    for (std::int64_t i = 0; i < n; ++i) ++seen[static_cast<std::size_t>(b(i) - 'a')];
    for (std::size_t i = 0; i < 26; ++i) {
        if (seen[i] != cnt[i]) {
            m = at_of(reason::tally_differs, static_cast<std::int64_t>(i));
            return true;
        }
    }
    m.why = n > 0 ? reason::palindrome : reason::nothing_examined;
    m.longer = n > 0 && !end_byte(b(n));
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

bool matches(const verdict& v, const model& m) {
    return v.why == m.why && place(v) == m.at && v.exact == m.exact && v.at_eof == m.at_eof && v.more == m.more &&
           v.longer == m.longer;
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
    answer_head file_head;
    answer_head piped_head;
    answer_head unused;
    const bool counted = judge(input, answer, false, detail::reason, file, file_head);
    if (judge(input, answer, true, detail::reason, piped, piped_head) != counted) abort();
    judge(input, answer, false, detail::status_only, quick_file, unused);
    judge(input, answer, true, detail::status_only, quick_piped, unused);
    if (!counted) return 0;
    // The contestant's text is made from the head alone: it must be the
    // answer's first bytes past its leading whitespace, however it is read.
    const std::size_t start = std::min(answer.size(), answer.find_first_not_of(" \t\n\v\f\r"));
    const std::string first = answer.substr(start, sizeof file_head.bytes);
    for (const answer_head* h : {&file_head, &piped_head}) {
        if (h->token != !first.empty() || h->size != (h->token ? first.size() : 0)) abort();
        if (std::memcmp(h->bytes, first.data(), h->size) != 0) abort();
    }
    // Every way of reading gives the same verdict; each scan its own reason,
    // and both the same one when the plain reasons agree.
    // A reason never changes the outcome: each scan's verdict with reasons
    // is accepted, rejected or unreadable exactly when its status alone is.
    if (outcome_of(file) != outcome_of(quick_file) || outcome_of(piped) != outcome_of(quick_piped)) abort();
    if (quick_piped.accepted() != quick_file.accepted()) abort();
    model from_file;
    model from_pipe;
    if (expected(input, answer, false, from_file) && expected(input, answer, true, from_pipe)) {
        if (!matches(file, from_file) || !matches(piped, from_pipe)) abort();
        const bool agree = from_file.why == from_pipe.why && from_file.at == from_pipe.at &&
                           from_file.exact == from_pipe.exact && from_file.more == from_pipe.more;
        if (agree && !same(file, piped)) abort();
    }
    return 0;
}
