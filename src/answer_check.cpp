#include "answer_check.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::size_t chunk = input_file::block;

constexpr bool is_letter(int c) { return c >= 'a' && c <= 'z'; }

struct free_deleter {
    void operator()(unsigned char* p) const { std::free(p); }
};

// Where the scan gets the examined bytes from: a regular file is read in
// place at both ends; a pipe or device is copied into memory first.
struct stretch {
    input_file& ans;
    std::int64_t start;  // file offset of the token's first byte
    std::unique_ptr<unsigned char, free_deleter> mem;
};

// The k bytes at offset off of the stretch, or nullptr if they can't be read.
const unsigned char* view(stretch& st, std::int64_t off, std::size_t k, unsigned char* scratch) {
    if (st.mem) return st.mem.get() + off;
    return st.ans.read_at(st.start + off, scratch, k) ? scratch : nullptr;
}

// Copies the first n bytes of the token from a stream into memory, which
// grows with what arrives rather than with n. Gives false when fewer than n
// letters arrive: it stops at the first byte that is not a letter, since that
// byte alone rejects the answer, so an endless stream such as /dev/zero is
// not read on.
bool load(stretch& st, std::int64_t n) {
    const auto size = static_cast<std::size_t>(n);
    std::size_t capacity = 0;
    for (std::size_t have = 0; have < size;) {
        if (have == capacity) {
            capacity = std::min(size, std::max(2 * capacity, chunk));
            auto* grown = static_cast<unsigned char*>(std::realloc(st.mem.get(), capacity));
            if (grown == nullptr) return false;
            static_cast<void>(st.mem.release());  // realloc has moved or kept the old block
            st.mem.reset(grown);
        }
        const std::size_t want = std::min(chunk, capacity - have);
        unsigned char* p = st.mem.get() + have;
        const std::size_t got = st.ans.read(p, want);
        if (got < want || !std::all_of(p, p + got, is_letter)) return false;
        have += got;
    }
    return true;
}

// True when f reads as b reversed; no early exit, so it vectorises.
bool mirrored(const unsigned char* f, const unsigned char* b, std::size_t k) {
    unsigned diff = 0;
    for (std::size_t i = 0; i < k; ++i) diff |= f[i] ^ b[k - 1 - i];
    return diff == 0;
}

// Counts byte values into four tables in turn, so that a long run of one
// letter does not wait on a single counter.
void tally(const unsigned char* p, std::size_t k, std::uint64_t (&seen)[4][256]) {
    std::size_t i = 0;
    for (; i + 4 <= k; i += 4) {
        ++seen[0][p[i]];
        ++seen[1][p[i + 1]];
        ++seen[2][p[i + 2]];
        ++seen[3][p[i + 3]];
    }
    for (; i < k; ++i) ++seen[0][p[i]];
}

// Compares the first n > 0 bytes of the stretch pairwise from both ends.
// True when they read the same both ways and are all letters, with their
// letters counted into cnt1. Once the halves mirror each other, counting the
// first half (and the middle) is enough.
bool scan(stretch& st, std::int64_t n, std::array<std::int64_t, 26>& cnt1) {
    unsigned char front[chunk];
    unsigned char back[chunk];
    std::uint64_t seen[4][256] = {};
    const std::int64_t half = n / 2;
    for (std::int64_t off = 0; off < half;) {
        const auto k = static_cast<std::size_t>(std::min<std::int64_t>(chunk, half - off));
        const unsigned char* f = view(st, off, k, front);
        const unsigned char* b = view(st, n - off - static_cast<std::int64_t>(k), k, back);
        if (f == nullptr || b == nullptr || !mirrored(f, b, k)) return false;
        tally(f, k, seen);
        off += static_cast<std::int64_t>(k);
    }
    int middle = -1;
    if (n % 2 == 1) {
        const unsigned char* m = view(st, half, 1, front);
        if (m == nullptr) return false;
        middle = *m;
    }
    for (int byte = 0; byte < 256; ++byte) {
        const std::uint64_t times =
            2 * (seen[0][byte] + seen[1][byte] + seen[2][byte] + seen[3][byte]) + (byte == middle ? 1 : 0);
        if (times == 0) continue;
        if (!is_letter(byte)) return false;
        cnt1[byte - 'a'] = static_cast<std::int64_t>(times);
    }
    return true;
}

}  // namespace

answer_token read_answer(input_file& ans) {
    ans.skip_space();
    if (ans.peek() >= 0) return answer_token::present;
    return ans.failed() ? answer_token::unreadable : answer_token::missing;
}

int check_answer(input_file& ans, answer_token token, const letter_counts& c) {
    switch (token) {
        case answer_token::unreadable:
            return 1;
        case answer_token::missing:
            return c.total == 0 ? 0 : 1;
        case answer_token::present:
            break;
    }
    return c.odd > 1 ? check_impossible(ans) : check_palindrome(ans, c);
}

int check_impossible(input_file& ans) {
    std::int32_t value = 0;  // a token with no leading number reads as 0
    read_int(ans, value);
    return value == -1 && !ans.failed() ? 0 : 1;
}

int check_palindrome(input_file& ans, const letter_counts& c) {
    std::array<std::int64_t, 26> cnt1{};
    if (c.total > 0) {
        stretch st{ans, ans.offset(), nullptr};
        const std::int64_t size = ans.regular_size();
        const bool present = size >= 0 ? size - st.start >= c.total : load(st, c.total);
        if (!present || !scan(st, c.total, cnt1)) return 1;
    }
    for (std::size_t i = 0; i < cnt1.size(); ++i) {
        if (cnt1[i] != c.cnt[i]) return 1;
    }
    return 0;
}
