// SPDX-License-Identifier: MIT
#include "answer_check.h"

#include <algorithm>
#include <cstring>

#include "kernels.h"
#include "packed_letters.h"
#include "reasons.h"

// The three rules first, then the scans they use. The scans decide alone:
// on a fault they hand back what they saw there, and the reasons (reasons.h)
// are asked only after the scan has returned, and only for why.

namespace {

// A verdict not judged yet (unreadable) that carries the counts' total and
// how many letters have an odd count.
verdict start(const letter_counts& c);

// No token: right only when nothing was to be written.
verdict check_missing(const letter_counts& c);

// How a scan of the examined stretch ended.
enum class scan_result {
    whole,       // every pair mirrored and every byte a letter: cnt1 holds the stretch's letters
    at_fault,    // a pair or byte at fault, or the answer ended first: the scan_fault says where
    unreadable,  // a read failed, or there was no memory to hold a stream's front half
};

// The scans of the n bytes from the cursor, the token's first: a regular
// file outside in, read at its offsets; a pipe or device front to back.
// Each reads only those n bytes, and stops at the first fault it meets.
scan_result scan_file(input_file& ans, std::int64_t n, letter_tally& cnt1, scan_fault& fault);
scan_result scan_stream(input_file& ans, std::int64_t n, letter_tally& cnt1, scan_fault& fault);

// The verdict for a token that reads as -1 where a palindrome exists.
void minus_one_instead(verdict& v, const letter_counts& c);

}  // namespace

answer_token read_answer(input_file& ans) {
    ans.skip_space();
    if (ans.peek() >= 0) return answer_token::present;
    return ans.failed() ? answer_token::unreadable : answer_token::missing;
}

// Each verdict is made in the frame of the rule that gives it: no verdict
// of check_answer's own waits on the stack under the scan.
verdict check_answer(input_file& ans, answer_token token, const letter_counts& c, detail d) {
    switch (token) {
        case answer_token::present:
            return c.odd > 1 ? check_impossible(ans, c) : check_palindrome(ans, c, d);
        case answer_token::missing:
            return check_missing(c);
        case answer_token::unreadable:
            break;
    }
    return start(c);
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
    // The tally in static storage: the scan's kernels below this frame are
    // wide, and a judge may give the checker 16 KiB of stack.
    static letter_tally cnt1;
    cnt1 = letter_tally{};
    // Looked at before the scan moves past the token's first bytes.
    const bool minus_one = d == detail::reason && reads_minus_one(ans);
    const std::int64_t base = ans.offset();
    if (c.total > 0) {
        scan_fault fault{};
        const scan_result r = ans.positional() ? scan_file(ans, c.total, cnt1, fault)
                                               : scan_stream(ans, c.total, cnt1, fault);
        if (r != scan_result::whole) {
            v.why = r == scan_result::at_fault ? reason::unexplained : reason::unreadable;
            if (r == scan_result::at_fault && d == detail::reason) {
                name_fault(ans, base, c.total, fault, v);
                // A reason says why a rejection is one, and never undoes it:
                // it may only find the answer unreadable on reading it again.
                if (v.accepted()) v.why = reason::unreadable;
            }
            if (minus_one && v.judged()) minus_one_instead(v, c);
            return v;
        }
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
    if (d == detail::reason && c.total > 0) {
        v.longer = goes_on(ans, base + c.total);
        // The jury's line would tell of a byte that was never read.
        if (ans.failed()) v.why = reason::unreadable;
    }
    return v;
}

namespace {

constexpr std::size_t block = input_file::block;

verdict start(const letter_counts& c) {
    verdict v;
    v.total = c.total;
    v.odd = c.odd;
    return v;
}

verdict check_missing(const letter_counts& c) {
    verdict v = start(c);
    v.why = c.total == 0 ? reason::empty_answer : reason::missing;
    return v;
}

// The scan's facts are about a token that is no palindrome attempt: none
// of them is kept. A function of its own, as stop_at below, so that an
// unoptimised build keeps no temporary verdict in the frame under the scan.
void minus_one_instead(verdict& v, const letter_counts& c) {
    v = start(c);
    v.why = reason::minus_one_possible;
}

// Records where a scan stopped, and says that it stopped at a fault.
scan_result stop_at(scan_fault& fault, scan_side side, std::int64_t at, std::size_t k, const unsigned char* p,
                    const unsigned char* mirror) {
    fault.at = at;
    fault.p = p;
    fault.mirror = mirror;
    fault.k = static_cast<std::uint32_t>(k);  // at most a block
    fault.side = side;
    return scan_result::at_fault;
}

// Turns the front half's tally into the whole stretch's: the back half
// mirrors the front, and an odd stretch adds its middle letter (-1: none).
void count_both_halves(letter_tally& cnt1, int middle) {
    for (std::int64_t& t : cnt1) t *= 2;
    if (middle >= 0) ++cnt1[static_cast<std::size_t>(middle)];
}

// The front half is read front to back, and for each block of it the block
// that mirrors it is read at its offset at the far end. Only what the pairs
// need is read.
scan_result scan_file(input_file& ans, std::int64_t n, letter_tally& cnt1, scan_fault& fault) {
    const std::int64_t base = ans.offset();
    const std::int64_t half = n / 2;
    letter_tally& front = cnt1;  // the front half's letters, doubled at the end for the back half's
    for (std::int64_t off = 0; off < half;) {
        const unsigned char* f = nullptr;
        const std::size_t k = ans.next(f, static_cast<std::size_t>(std::min<std::int64_t>(block, half - off)));
        const std::int64_t far = base + n - off - static_cast<std::int64_t>(k);
        const unsigned char* b = ans.buffered(far, k);
        const bool have = k > 0 && (b != nullptr || ans.read_at(far, b, k) == k);
        if (ans.failed()) return scan_result::unreadable;
        if (!have || !count_mirrored(f, b, k, front)) {
            return stop_at(fault, scan_side::file_pairs, off, k, f, have ? b : nullptr);
        }
        off += static_cast<std::int64_t>(k);
    }
    int middle = -1;  // the middle letter of an odd stretch
    if (n % 2 != 0) {
        const unsigned char* m = nullptr;
        const std::size_t k = ans.next(m, 1);
        if (ans.failed()) return scan_result::unreadable;
        if (k == 0 || !is_letter(m[0])) {
            return stop_at(fault, scan_side::file_middle, half, k, m, nullptr);
        }
        middle = m[0] - 'a';
    }
    count_both_halves(cnt1, middle);
    return scan_result::whole;
}

// The held front half's letters at the positions a back block pairs with.
unsigned char mirror_block[block];

// The front half is held and counted as it arrives, and the back half is
// compared against it as it arrives: a stream can only be read front to
// back. A byte that is not a letter ends the reading at once.
scan_result scan_held(input_file& ans, std::int64_t n, letter_tally& cnt1, packed_letters& held,
                      scan_fault& fault) {
    const std::int64_t half = n / 2;
    const std::int64_t back = n - half;  // position of the first byte of the back half
    letter_tally& front = cnt1;  // the front half's letters, doubled at the end for the back half's
    int middle = -1;              // the middle letter of an odd stretch
    for (std::int64_t at = 0; at < back;) {
        const unsigned char* p = nullptr;
        const std::int64_t upto = at < half ? half : back;
        const std::size_t k = ans.next(p, static_cast<std::size_t>(std::min<std::int64_t>(block, upto - at)));
        if (ans.failed()) return scan_result::unreadable;
        // From half to back is the one middle byte of an odd stretch.
        if (k == 0 || !(at < half ? count_letters(p, k, front) : is_letter(p[0]))) {
            return stop_at(fault, at < half ? scan_side::stream_front : scan_side::stream_middle, at, k, p, nullptr);
        }
        if (at >= half) middle = p[0] - 'a';
        if (at < half && !held.add(p, k)) return scan_result::unreadable;  // no memory to hold it
        at += static_cast<std::int64_t>(k);
    }
    for (std::int64_t at = back; at < n;) {
        const unsigned char* p = nullptr;
        const std::size_t k = ans.next(p, static_cast<std::size_t>(std::min<std::int64_t>(block, n - at)));
        if (ans.failed()) return scan_result::unreadable;
        held.get(static_cast<std::size_t>(n - at - static_cast<std::int64_t>(k)), k, mirror_block);
        if (k == 0 || !mirrored(mirror_block, p, k)) {
            return stop_at(fault, scan_side::stream_back, at, k, p, mirror_block);
        }
        at += static_cast<std::int64_t>(k);
    }
    count_both_halves(cnt1, middle);
    return scan_result::whole;
}

// The held half's memory is owned here and given back on every path; the
// bytes a fault points at are in the answer's buffer and mirror_block.
scan_result scan_stream(input_file& ans, std::int64_t n, letter_tally& cnt1, scan_fault& fault) {
    packed_letters held(n / 2);  // its limit is checked there, in 64 bits
    const scan_result r = scan_held(ans, n, cnt1, held, fault);
    held.release();
    return r;
}

}  // namespace

bool verdict::accepted() const {
    switch (why) {
        case reason::palindrome:
        case reason::minus_one:
        case reason::empty_answer:
        case reason::nothing_examined:
            return true;
        case reason::missing:
        case reason::not_minus_one:
        case reason::minus_one_possible:
        case reason::too_short:
        case reason::not_a_letter:
        case reason::pair_differs:
        case reason::tally_differs:
        case reason::unexplained:
        case reason::unreadable:
            break;
    }
    return false;
}
