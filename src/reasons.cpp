// SPDX-License-Identifier: MIT
#include "reasons.h"

#include <algorithm>
#include <cstring>

#include "answer_head.h"
#include "kernel_attributes.h"

namespace {

constexpr auto wide = static_cast<std::int64_t>(input_file::block);

// Where a reason looks: the block-aligned run of pairs that holds the first
// pair at fault, q. Its front side is [front, front_end) and the middle when
// that run reaches it; its back side, the bytes those pairs mirror, is
// [back, back_end). touch: nothing lies unread between the two sides.
struct window {
    std::int64_t front = 0;
    std::int64_t front_end = 0;
    std::int64_t back = 0;
    std::int64_t back_end = 0;
    bool touch = false;

    window(std::int64_t n, std::int64_t q) {
        const std::int64_t half = n / 2;
        front = q - q % wide;
        front_end = std::min(front + wide, n - half);  // the middle included
        back_end = n - front;
        back = std::max(n - front - wide, n - half);
        touch = front_end == n - half;
    }
};

// The reasons a window gives. A token's end seen in it comes first: the
// pairs outside it then hold bytes past the token's end. Else the fault of
// the outermost pair: its front byte, its back byte, or the two differing.
void ends(verdict& v, std::int64_t at, int c, bool exact) {
    v.why = reason::too_short;
    v.length = at;
    v.at_eof = c < 0;
    v.first = c < 0 ? 0 : static_cast<unsigned char>(c);
    v.exact = exact;
}
void not_letter(verdict& v, std::int64_t at, unsigned char c) {
    v.why = reason::not_a_letter;
    v.at = at;
    v.first = c;
}
void differ(verdict& v, std::int64_t at, std::int64_t at2, unsigned char c1, unsigned char c2) {
    v.why = reason::pair_differs;
    v.at = at;
    v.at2 = at2;
    v.first = c1;
    v.second = c2;
}

// The answer's file ends at position e, before n. A file's scan finds that
// at its outermost pair, whose back byte is missing, and its reason knows
// e only where that pair's window holds it; a stream tells the same.
void file_ends(verdict& v, std::int64_t n, std::int64_t e) {
    const window w(n, 0);
    const bool exact = e < w.front_end || e > w.back || w.touch;
    ends(v, exact ? e : w.back, -1, exact);
}

// The first token's end among the k bytes at p, at position at: whitespace,
// or the end of the file after them when they are fewer than want. Gives its
// position, or -1, and its byte in c (-1 at the end of the file).
std::int64_t end_in(const unsigned char* p, std::size_t k, std::size_t want, std::int64_t at, int& c) {
    // Runs of 64 bytes are tested whole, a loop without an early exit that
    // compilers vectorize; only the run that holds whitespace is searched.
    constexpr std::size_t run = 64;
    std::size_t from = 0;
    for (; from + run <= k; from += run) {
        unsigned any = 0;  // is_space, in a form that vectorizes
        for (std::size_t i = from; i < from + run; ++i) {
            const unsigned b = p[i];
            any |= static_cast<unsigned>(b == ' ') | static_cast<unsigned>(b - 9U < 5U);
        }
        if (any != 0) break;
    }
    for (std::size_t i = from; i < k; ++i) {
        if (is_space(p[i])) {
            c = p[i];
            return at + static_cast<std::int64_t>(i);
        }
    }
    c = -1;
    return k < want ? at + static_cast<std::int64_t>(k) : -1;
}

bool token_byte_in(const unsigned char* p, std::size_t k) {
    for (std::size_t i = 0; i < k; ++i) {
        if (!is_space(p[i])) return true;
    }
    return false;
}

// The window's front side, held while its back side is read.
unsigned char front_side[input_file::block];

// Bytes of the answer already in hand: k of them from position at.
struct in_hand {
    const unsigned char* p = nullptr;
    std::int64_t at = 0;
    std::size_t k = 0;

    in_hand() = default;
    in_hand(const unsigned char* bytes, std::int64_t from, std::size_t n) : p(bytes), at(from), k(n) {}

    // The n bytes from position from, if all are here.
    const unsigned char* get(std::int64_t from, std::size_t n) const {
        const bool inside = p != nullptr && from >= at && from + static_cast<std::int64_t>(n) <= at + static_cast<std::int64_t>(k);
        return inside ? p + (from - at) : nullptr;
    }
};

// The reason for a file whose first pair at fault is q, from the window
// around q, read at its offsets (base is the token's) unless the scan's
// far block, far, holds it. False when the window shows no fault after all
// (the file changed) or can't be read.
bool explain_file(input_file& ans, std::int64_t base, std::int64_t n, std::int64_t q, const in_hand& far,
                  verdict& v) {
    const window w(n, q);
    const auto want = static_cast<std::size_t>(w.front_end - w.front);
    const auto back_want = static_cast<std::size_t>(w.back_end - w.back);
    // The front buffer often holds the front side, and the scan's far block
    // the back side. Reading at an offset reuses one buffer, so a side read
    // while the other is in it, or before it is read, is held in front_side.
    const unsigned char* front = ans.buffered(base + w.front, want);
    const unsigned char* p = back_want > 0 ? far.get(w.back, back_want) : nullptr;
    std::size_t got = want;
    if (front == nullptr && want > 0) {
        if (p != nullptr) {
            std::memcpy(front_side, p, back_want);
            p = front_side;
        }
        got = ans.read_at(base + w.front, front, want);
        if (ans.failed()) return false;
        if (p == nullptr) {
            std::memcpy(front_side, front, got);
            front = front_side;
        }
    }
    std::size_t back_got = p != nullptr ? back_want : 0;
    if (p == nullptr && back_want > 0 && got == want) {
        back_got = ans.read_at(base + w.back, p, back_want);
        if (ans.failed()) return false;
    }

    int c = 0;
    const std::int64_t end = end_in(front, got, want, w.front, c);
    if (end >= 0) {
        ends(v, end, c, true);
        const auto after = static_cast<std::size_t>(end - w.front) + 1;
        v.more = c >= 0 && ((after < got && token_byte_in(front + after, got - after)) ||
                            (w.touch && token_byte_in(p, back_got)));
        return true;
    }
    const std::int64_t back_end = end_in(p, back_got, back_want, w.back, c);
    if (back_end >= 0) {
        // Unread bytes before it may end the token sooner; the end of the
        // file is known only where a byte was read just before it.
        ends(v, back_end, c, w.touch || (c < 0 && back_got > 0));
        const auto after = static_cast<std::size_t>(back_end - w.back) + 1;
        v.more = c >= 0 && w.touch && after < back_got && token_byte_in(p + after, back_got - after);
        return true;
    }
    const std::int64_t half = n / 2;
    for (std::int64_t i = w.front; i < std::min(w.front_end, half); ++i) {
        const unsigned char f = front[i - w.front];
        const unsigned char b = p[n - 1 - i - w.back];
        if (!is_letter(f)) not_letter(v, i, f);
        else if (!is_letter(b)) not_letter(v, n - 1 - i, b);
        else if (f != b) differ(v, i, n - 1 - i, f, b);
        else continue;
        return true;
    }
    if (n % 2 != 0 && w.front_end > half && !is_letter(front[half - w.front])) {
        not_letter(v, half, front[half - w.front]);
        return true;
    }
    return false;
}

// The first pair at fault in a block of k pairs whose front bytes f are at
// position off, against the bytes b that mirror them (nullptr when the far
// end could not be read whole: then the outermost pair lacks its back byte).
std::int64_t first_fault(const unsigned char* f, const unsigned char* b, std::size_t k, std::int64_t off) {
    if (b == nullptr) return off;
    for (std::size_t i = 0; i < k; ++i) {
        if (!is_letter(f[i]) || f[i] != b[k - 1 - i]) return off + static_cast<std::int64_t>(i);
    }
    return off;  // not reached: the block was at fault
}

// Reads a stream on from position at, where the k bytes at p were read,
// up to position to, looking for the token's end: gives its position (-1
// when not met) and its byte in c (-1 at the end of the file), and in more
// whether a token byte follows it before to. False on a read error.
bool stream_end(input_file& ans, const unsigned char* p, std::size_t k, std::int64_t at, std::int64_t to,
                std::int64_t& end, int& c, bool& more) {
    end = -1;
    c = -1;
    more = false;
    for (;;) {
        k = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(k), to - at));
        for (std::size_t i = 0; i < k && !more; ++i) {
            if (end < 0 && is_space(p[i])) {
                end = at + static_cast<std::int64_t>(i);
                c = p[i];
            } else if (end >= 0 && !is_space(p[i])) {
                more = true;
            }
        }
        at += static_cast<std::int64_t>(k);
        if (at >= to || more) return true;
        k = ans.next(p, static_cast<std::size_t>(std::min<std::int64_t>(wide, to - at)));
        if (ans.failed()) return false;
        if (k == 0) {
            if (end < 0) end = at;
            return true;
        }
    }
}

// The reason for a stream whose front side met, in the k bytes at p at
// position at, a byte that is not a letter (or its end, when k is 0).
bool explain_front(input_file& ans, const unsigned char* p, std::size_t k, std::int64_t at, std::int64_t n,
                   verdict& v) {
    std::size_t i = 0;
    while (i < k && is_letter(p[i])) ++i;
    const std::int64_t pos = at + static_cast<std::int64_t>(i);
    const unsigned char byte = i < k ? p[i] : 0;
    const window w(n, pos);
    std::int64_t end = -1;
    int c = -1;
    bool more = false;
    // Where the two sides of the window meet, a file reads both as one run.
    if (!stream_end(ans, p + i, k - i, pos, w.touch ? w.back_end : w.front_end, end, c, more)) return false;
    if (end >= 0 && c < 0) {
        file_ends(v, n, end);
    } else if (end >= 0) {
        ends(v, end, c, true);
        v.more = more;
    } else {
        not_letter(v, pos, byte);
    }
    return true;
}

// The reason for a stream whose back side met, in the k bytes at p at
// position at, a byte that is not the letter it mirrors in f (or its end,
// when k is 0). Only what a file's reason knows is told, so that both agree.
bool explain_back(input_file& ans, const unsigned char* p, const unsigned char* f, std::size_t k, std::int64_t at,
                  std::int64_t n, verdict& v) {
    std::size_t i = 0;
    while (i < k && is_letter(p[i]) && p[i] == f[k - 1 - i]) ++i;
    const std::int64_t pos = at + static_cast<std::int64_t>(i);
    const unsigned char byte = i < k ? p[i] : 0;
    const unsigned char mirror = i < k ? f[k - 1 - i] : 0;
    const window w(n, n - 1 - pos);
    std::int64_t end = -1;
    int c = -1;
    bool more = false;
    if (!stream_end(ans, p + i, k - i, pos, w.back_end, end, c, more)) return false;
    if (end >= 0 && c < 0) {
        file_ends(v, n, end);
    } else if (end >= 0) {
        ends(v, end, c, w.touch);
        v.more = more && w.touch;
    } else if (!is_letter(byte)) {
        not_letter(v, pos, byte);
    } else {
        differ(v, n - 1 - pos, pos, mirror, byte);
    }
    return true;
}

}  // namespace

bool reads_minus_one(input_file& ans) {
    const unsigned char* p = nullptr;
    const std::size_t k = ans.look(p, 64);
    return reads_minus_one(p, k);
}

bool reads_minus_one(const unsigned char* p, std::size_t k) {
    if (k < 2 || p[0] != '-') return false;
    std::size_t i = 1;
    while (i < k && p[i] == '0') ++i;
    return i < k && p[i] == '1' && (i + 1 == k ? k < 64 : !is_digit(p[i + 1]));
}

void read_head(input_file& ans, answer_head& h) {
    const unsigned char* p = nullptr;
    const std::size_t k = ans.look(p, sizeof h.bytes);
    std::memcpy(h.bytes, p, k);
    h.size = static_cast<std::uint8_t>(k);
    h.token = k > 0 && !is_space(p[0]);
}

// In a frame of its own: check_palindrome's is on the stack all through the
// scan, and would otherwise hold the reasons' locals there too.
CHECKER_NOINLINE void name_fault(input_file& ans, std::int64_t base, std::int64_t n, const scan_fault& f,
                                 verdict& v) {
    bool named = false;
    switch (f.side) {
        case scan_side::file_pairs: {
            const std::int64_t q = first_fault(f.p, f.mirror, f.k, f.at);
            const in_hand far{f.mirror, n - f.at - static_cast<std::int64_t>(f.k), f.k};
            named = explain_file(ans, base, n, q, far, v);
            break;
        }
        case scan_side::file_middle:
            named = explain_file(ans, base, n, f.at, in_hand{}, v);
            break;
        case scan_side::stream_front:
        case scan_side::stream_middle:
            named = explain_front(ans, f.p, f.k, f.at, n, v);
            break;
        case scan_side::stream_back:
            named = explain_back(ans, f.p, f.mirror, f.k, f.at, n, v);
            break;
    }
    if (!named) v.why = reason::unreadable;
}

bool goes_on(input_file& ans, std::int64_t off) {
    const unsigned char* p = nullptr;
    const std::size_t k = ans.positional() ? ans.read_at(off, p, 1) : ans.look(p, 1);
    return k == 1 && !is_space(p[0]);
}
