#include "answer_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t chunk = input_file::block;

// How much of the answer the scan looks at, at each end, in one go.
constexpr std::size_t window = std::size_t{4} << 20;

constexpr bool is_letter(int c) { return c >= 'a' && c <= 'z'; }

struct free_deleter {
    void operator()(unsigned char* p) const { std::free(p); }
};

// The first n bytes of the token, where the scan gets them from: the read
// buffer when they are all in it already (a short answer); otherwise, for a
// regular file, a mapped window at each end, so that a long answer is
// neither copied nor held whole; for a pipe or device, a copy in memory.
class stretch {
public:
    stretch(input_file& ans, std::int64_t n) : ans_(ans), start_(ans.offset()), n_(n) {}

    // Whether all n bytes can be had: the file is long enough, or a stream
    // gave n letters.
    bool present();

    // The k bytes at offset off of the stretch, through the window for the
    // front half or the one for the back half; nullptr if they can't be had.
    const unsigned char* front(std::int64_t off, std::size_t k) { return at(off, k, front_); }
    const unsigned char* back(std::int64_t off, std::size_t k) { return at(off, k, back_); }

private:
    const unsigned char* at(std::int64_t off, std::size_t k, input_file::view& v) {
        if (data_ != nullptr) return data_ + off;
        return ans_.map(start_ + off, k, v);
    }
    bool load();

    input_file& ans_;
    std::int64_t start_;  // file offset of the token's first byte
    std::int64_t n_;
    const unsigned char* data_ = nullptr;  // the whole stretch, when it is in memory
    std::unique_ptr<unsigned char, free_deleter> mem_;
    input_file::view front_;
    input_file::view back_;
};

bool stretch::present() {
    data_ = ans_.buffered(start_, static_cast<std::size_t>(n_));
    if (data_ != nullptr) return true;
    const std::int64_t size = ans_.regular_size();
    return size >= 0 ? size - start_ >= n_ : load();
}

// Copies the stretch from a stream into memory, which grows with what
// arrives rather than with n. Gives false when fewer than n letters arrive:
// it stops at the first byte that is not a letter, since that byte alone
// rejects the answer, so an endless stream such as /dev/zero is not read on.
bool stretch::load() {
    const auto size = static_cast<std::size_t>(n_);
    std::size_t capacity = 0;
    for (std::size_t have = 0; have < size;) {
        if (have == capacity) {
            capacity = std::min(size, std::max(2 * capacity, chunk));
            auto* grown = static_cast<unsigned char*>(std::realloc(mem_.get(), capacity));
            if (grown == nullptr) return false;
            static_cast<void>(mem_.release());  // realloc has moved or kept the old block
            mem_.reset(grown);
        }
        const std::size_t want = std::min(chunk, capacity - have);
        unsigned char* p = mem_.get() + have;
        const std::size_t got = ans_.read(p, want);
        if (got < want || !std::all_of(p, p + got, is_letter)) return false;
        have += got;
    }
    data_ = mem_.get();
    return true;
}

// True when f reads as b reversed. Eight bytes at a time: a word of f
// against the byte-swapped word at the mirrored place in b.
bool mirrored(const unsigned char* f, const unsigned char* b, std::size_t k) {
    std::size_t i = 0;
    for (; i + 8 <= k; i += 8) {
        std::uint64_t front = 0;
        std::uint64_t back = 0;
        std::memcpy(&front, f + i, 8);
        std::memcpy(&back, b + k - 8 - i, 8);
        if (front != __builtin_bswap64(back)) return false;
    }
    for (; i < k; ++i) {
        if (f[i] != b[k - 1 - i]) return false;
    }
    return true;
}

// Adds each of the k bytes at p, weight times, to its letter's slot of cnt1;
// false if one is not a letter. The bytes are counted into four tables in
// turn, so that a long run of one letter does not wait on a single counter.
bool count_letters(const unsigned char* p, std::size_t k, std::int64_t weight, std::array<std::int64_t, 26>& cnt1) {
    std::uint32_t seen[4][256] = {};  // k is at most one window, so no count overflows
    std::size_t i = 0;
    for (; i + 4 <= k; i += 4) {
        ++seen[0][p[i]];
        ++seen[1][p[i + 1]];
        ++seen[2][p[i + 2]];
        ++seen[3][p[i + 3]];
    }
    for (; i < k; ++i) ++seen[0][p[i]];
    for (int byte = 0; byte < 256; ++byte) {
        const std::int64_t times = std::int64_t{seen[0][byte]} + seen[1][byte] + seen[2][byte] + seen[3][byte];
        if (times == 0) continue;
        if (!is_letter(byte)) return false;
        cnt1[static_cast<std::size_t>(byte - 'a')] += weight * times;
    }
    return true;
}

// Compares the first n > 0 bytes of the token pairwise from both ends.
// True when they read the same both ways and are all letters, with their
// letters counted into cnt1. Once the halves mirror each other, counting the
// front half twice (and the middle once) counts them all.
bool scan(stretch& st, std::int64_t n, std::array<std::int64_t, 26>& cnt1) {
    const std::int64_t half = n / 2;
    for (std::int64_t off = 0; off < half;) {
        const auto k = static_cast<std::size_t>(std::min<std::int64_t>(window, half - off));
        const unsigned char* f = st.front(off, k);
        const unsigned char* b = st.back(n - off - static_cast<std::int64_t>(k), k);
        if (f == nullptr || b == nullptr || !mirrored(f, b, k) || !count_letters(f, k, 2, cnt1)) return false;
        off += static_cast<std::int64_t>(k);
    }
    if (n % 2 == 0) return true;
    const unsigned char* middle = st.front(half, 1);
    return middle != nullptr && count_letters(middle, 1, 1, cnt1);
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
        stretch st(ans, c.total);
        if (!st.present() || !scan(st, c.total, cnt1)) return 1;
    }
    for (std::size_t i = 0; i < cnt1.size(); ++i) {
        if (cnt1[i] != c.cnt[i]) return 1;
    }
    return 0;
}
