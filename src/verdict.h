#pragma once

// What the checker decided and why, as plain data, and the one line of
// English that says it. The rules fill a verdict; the judge protocols print
// explain()'s line in their own way.

#include <cstdint>

#include "letter_counts.h"

enum class reason : std::uint8_t {
    // accepted
    palindrome,        // a palindrome of `total` letters, exactly the ones counted
    minus_one,         // -1, and `odd` letters have an odd count
    empty_answer,      // no token, and nothing is counted
    nothing_examined,  // a token, but nothing is counted, so none of it is examined
    // rejected
    missing,        // no token, though `total` letters are counted
    not_minus_one,  // no palindrome exists (`odd` odd counts) and the token, `head`, is not -1
    too_short,      // the token is `length` bytes long, fewer than `total`
    not_a_letter,   // the byte `first` at position `at` is not a letter a..z
    pair_differs,   // positions `at` and `at2` hold `first` and `second`
    tally_differs,  // `letter` is used `tally` times where `count` are counted
    unexplained,    // the scan stopped at its first fault, with detail::status_only
    // not judged
    unreadable,  // the answer could not be read
};

// The first bytes of the token, for quoting.
struct excerpt {
    unsigned char bytes[32] = {};
    std::uint8_t size = 0;
    bool cut = false;  // the token goes on past these bytes
};

struct verdict {
    reason why = reason::unreadable;
    std::int64_t total = 0;
    std::int32_t odd = 0;
    std::int64_t at = 0;   // positions count from 0 here; explain() counts from 1
    std::int64_t at2 = 0;
    unsigned char first = 0;
    unsigned char second = 0;
    std::int64_t length = 0;
    int letter = 0;  // 0 is 'a'
    std::int64_t tally = 0;
    std::int64_t count = 0;
    excerpt head;

    bool accepted() const { return why <= reason::nothing_examined; }
    bool judged() const { return why != reason::unreadable; }
};

// One line of plain English, NUL-terminated, without a newline. Contestant
// bytes are quoted escaped (\x00, \n, \\, \") and a few dozen at most.
struct message {
    char text[320] = {};
};

message explain(const verdict& v);

// Why a test input can't be judged against, for c.fault other than none.
message explain(const letter_counts& c);
