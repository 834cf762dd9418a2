#include "answer_check.h"

#include <algorithm>
#include <cstring>

#include "kernels.h"
#include "packed_letters.h"

namespace {

constexpr std::size_t block = input_file::block;

verdict start(const letter_counts& c) {
    verdict v;
    v.total = c.total;
    v.odd = c.odd;
    return v;
}

// What a rejection is reported as, in this order: the token ends (at
// whitespace or the end of the file) before the examined stretch does;
// else the first byte that is not a letter; else the outermost pair that
// differs. The scans below stop at the first fault they meet; this finds
// the one to report, which can mean reading on to the end of the stretch.
struct fault_search {
    std::int64_t end = -1;         // position of the first whitespace or end of file
    std::int64_t non_letter = -1;  // position of the first other non-letter
    unsigned char byte = 0;
    std::int64_t pair = -1;  // front position of the outermost differing pair seen
    unsigned char pair_first = 0;
    unsigned char pair_second = 0;

    // Looks at the k bytes at position at; false once the token's end is found.
    bool look(const unsigned char* p, std::size_t k, std::int64_t at) {
        for (std::size_t i = 0; i < k; ++i) {
            if (is_letter(p[i])) continue;
            if (is_space(p[i])) {
                end = at + static_cast<std::int64_t>(i);
                return false;
            }
            if (non_letter < 0) {
                non_letter = at + static_cast<std::int64_t>(i);
                byte = p[i];
            }
        }
        return true;
    }

    // Looks at the k pairs of f, the bytes at position off, and b, the
    // bytes that mirror them at the far end. Pairs seen later must lie
    // further out: the outermost one that differs is kept.
    void look_pairs(const unsigned char* f, const unsigned char* b, std::size_t k, std::int64_t off) {
        for (std::size_t i = 0; i < k; ++i) {
            if (f[i] != b[k - 1 - i]) {
                pair = off + static_cast<std::int64_t>(i);
                pair_first = f[i];
                pair_second = b[k - 1 - i];
                return;
            }
        }
    }

    // Gives the reason to v. When the search could not read on, or found
    // nothing (the file changed under the checker), the answer counts as
    // unreadable.
    void report(verdict& v, bool searched) const {
        if (!searched || (end < 0 && non_letter < 0 && pair < 0)) {
            v.why = reason::unreadable;
        } else if (end >= 0) {
            v.why = reason::too_short;
            v.length = end;
        } else if (non_letter >= 0) {
            v.why = reason::not_a_letter;
            v.at = non_letter;
            v.first = byte;
        } else {
            v.why = reason::pair_differs;
            v.at = pair;
            v.at2 = v.total - 1 - pair;
            v.first = pair_first;
            v.second = pair_second;
        }
    }
};

// Reads positions [from, to) of the stretch that starts at file offset
// base, at their offsets, into the search.
bool search_file(input_file& ans, std::int64_t base, std::int64_t from, std::int64_t to, fault_search& f) {
    for (std::int64_t at = from; at < to;) {
        const unsigned char* p = nullptr;
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(block, to - at));
        const std::size_t got = ans.read_at(base + at, p, want);
        if (ans.failed()) return false;
        if (!f.look(p, got, at)) break;
        if (got < want) {
            f.end = at + static_cast<std::int64_t>(got);
            break;
        }
        at += static_cast<std::int64_t>(got);
    }
    return true;
}

// The scan of a regular file: the front half is read front to back, and
// for each block of it the block that mirrors it is read at its offset at
// the far end. Only what the pairs need is read.
bool scan_file(input_file& ans, std::int64_t n, detail d, verdict& v, letter_tally& cnt1) {
    const std::int64_t base = ans.offset();
    const std::int64_t half = n / 2;
    letter_tally front{};
    for (std::int64_t off = 0; off < half;) {
        const unsigned char* f = nullptr;
        const std::size_t k = ans.next(f, static_cast<std::size_t>(std::min<std::int64_t>(block, half - off)));
        const std::int64_t far = base + n - off - static_cast<std::int64_t>(k);
        const unsigned char* b = ans.buffered(far, k);
        const bool have = k > 0 && (b != nullptr || ans.read_at(far, b, k) == k);
        if (ans.failed()) {
            v.why = reason::unreadable;
            return false;
        }
        if (!have || !mirrored(f, b, k) || !count_letters(f, k, front)) {
            v.why = reason::unexplained;
            if (d == detail::status_only) return false;
            fault_search search;
            if (have) search.look_pairs(f, b, k, off);
            search.report(v, search_file(ans, base, off, n - off, search));
            return false;
        }
        off += static_cast<std::int64_t>(k);
    }
    letter_tally middle{};
    if (n % 2 != 0) {
        const unsigned char* m = nullptr;
        const std::size_t k = ans.next(m, 1);
        if (ans.failed()) {
            v.why = reason::unreadable;
            return false;
        }
        if (k == 0 || !count_letters(m, 1, middle)) {
            v.why = reason::unexplained;
            if (d == detail::status_only) return false;
            fault_search search;
            search.report(v, search_file(ans, base, half, half + 1, search));
            return false;
        }
    }
    for (std::size_t i = 0; i < cnt1.size(); ++i) cnt1[i] = 2 * front[i] + middle[i];
    return true;
}

// The held front half's letters at the positions a back block pairs with.
unsigned char mirror_block[block];

// Reads positions [at, n) of a stream into the search, and each block's
// pairs against the held front half when there is one. Reading stops at
// the token's end.
bool search_stream(input_file& ans, std::int64_t at, std::int64_t n, const packed_letters* held, fault_search& f) {
    while (at < n) {
        const unsigned char* p = nullptr;
        const std::size_t k = ans.next(p, static_cast<std::size_t>(std::min<std::int64_t>(block, n - at)));
        if (ans.failed()) return false;
        if (k == 0) {
            f.end = at;
            break;
        }
        if (!f.look(p, k, at)) break;
        const std::int64_t mirror = n - at - static_cast<std::int64_t>(k);
        if (held != nullptr) {
            held->get(static_cast<std::size_t>(mirror), k, mirror_block);
            f.look_pairs(mirror_block, p, k, mirror);
        }
        at += static_cast<std::int64_t>(k);
    }
    return true;
}

// The scan of a pipe or device, which can only be read front to back: the
// front half is held and counted as it arrives, and the back half is
// compared against it as it arrives. A byte that is not a letter ends the
// reading at once when only the status is wanted.
bool scan_stream(input_file& ans, std::int64_t n, detail d, verdict& v, letter_tally& cnt1) {
    const std::int64_t half = n / 2;
    const std::int64_t back = n - half;  // position of the first byte of the back half
    packed_letters held(half);  // its limit is checked there, in 64 bits
    letter_tally front{};
    letter_tally middle{};
    for (std::int64_t at = 0; at < back;) {
        const unsigned char* p = nullptr;
        const std::int64_t upto = at < half ? half : back;
        const std::size_t k = ans.next(p, static_cast<std::size_t>(std::min<std::int64_t>(block, upto - at)));
        if (ans.failed()) {
            v.why = reason::unreadable;
            return false;
        }
        if (k == 0 || !count_letters(p, k, at < half ? front : middle)) {
            v.why = reason::unexplained;
            if (d == detail::status_only) return false;
            // The first non-letter is here, so only the token's end can still
            // come before it in the report; the pairs need not be held.
            fault_search search;
            if (k == 0) search.end = at;
            const bool searched = k == 0 || !search.look(p, k, at) ||
                                  search_stream(ans, at + static_cast<std::int64_t>(k), n, nullptr, search);
            search.report(v, searched);
            return false;
        }
        if (at < half && !held.add(p, k)) {
            v.why = reason::unreadable;  // no memory to hold it
            return false;
        }
        at += static_cast<std::int64_t>(k);
    }
    for (std::int64_t at = back; at < n;) {
        const unsigned char* p = nullptr;
        const std::size_t k = ans.next(p, static_cast<std::size_t>(std::min<std::int64_t>(block, n - at)));
        if (ans.failed()) {
            v.why = reason::unreadable;
            return false;
        }
        const unsigned char* f = mirror_block;
        held.get(static_cast<std::size_t>(n - at - static_cast<std::int64_t>(k)), k, mirror_block);
        if (k == 0 || !mirrored(f, p, k)) {
            v.why = reason::unexplained;
            if (d == detail::status_only) return false;
            fault_search search;
            if (k == 0) search.end = at;
            bool searched = true;
            if (k > 0 && search.look(p, k, at)) {
                search.look_pairs(f, p, k, n - at - static_cast<std::int64_t>(k));
                searched = search_stream(ans, at + static_cast<std::int64_t>(k), n, &held, search);
            }
            search.report(v, searched);
            return false;
        }
        at += static_cast<std::int64_t>(k);
    }
    for (std::size_t i = 0; i < cnt1.size(); ++i) cnt1[i] = 2 * front[i] + middle[i];
    return true;
}

}  // namespace

answer_token read_answer(input_file& ans) {
    ans.skip_space();
    if (ans.peek() >= 0) return answer_token::present;
    return ans.failed() ? answer_token::unreadable : answer_token::missing;
}

verdict check_answer(input_file& ans, answer_token token, const letter_counts& c, detail d) {
    verdict v = start(c);
    switch (token) {
        case answer_token::unreadable:
            return v;
        case answer_token::missing:
            v.why = c.total == 0 ? reason::empty_answer : reason::missing;
            return v;
        case answer_token::present:
            break;
    }
    return c.odd > 1 ? check_impossible(ans, c) : check_palindrome(ans, c, d);
}

verdict check_impossible(input_file& ans, const letter_counts& c) {
    verdict v = start(c);
    const unsigned char* p = nullptr;
    const std::size_t k = ans.look(p, sizeof v.head.bytes + 1);
    const std::size_t token = static_cast<std::size_t>(std::find_if(p, p + k, is_space) - p);
    v.head.size = static_cast<std::uint8_t>(std::min(token, sizeof v.head.bytes));
    v.head.cut = token > sizeof v.head.bytes;
    std::memcpy(v.head.bytes, p, v.head.size);

    std::int32_t value = 0;  // a token with no leading number reads as 0
    read_int(ans, value);
    if (ans.failed()) return v;
    v.why = value == -1 ? reason::minus_one : reason::not_minus_one;
    return v;
}

verdict check_palindrome(input_file& ans, const letter_counts& c, detail d) {
    verdict v = start(c);
    letter_tally cnt1{};
    if (c.total > 0) {
        const bool whole = ans.positional() ? scan_file(ans, c.total, d, v, cnt1) : scan_stream(ans, c.total, d, v, cnt1);
        if (!whole) return v;
    }
    for (std::size_t i = 0; i < cnt1.size(); ++i) {
        if (cnt1[i] != c.cnt[i]) {
            v.why = reason::tally_differs;
            v.letter = static_cast<int>(i);
            v.tally = cnt1[i];
            v.count = c.cnt[i];
            return v;
        }
    }
    v.why = c.total > 0 ? reason::palindrome : reason::nothing_examined;
    return v;
}
