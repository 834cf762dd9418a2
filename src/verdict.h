// SPDX-License-Identifier: MIT
#pragma once

// What the checker decided and why, as plain data. The rules fill a
// verdict; texts.h puts it into words for the judge protocols.

#include <cstddef>
#include <cstdint>

#include "letter_counts.h"

enum class reason : std::uint8_t {
    // accepted
    palindrome,        // a palindrome of `total` letters, exactly the ones counted (see `longer`)
    minus_one,         // -1, and `odd` letters have an odd count
    empty_answer,      // no token, and nothing is counted
    nothing_examined,  // a token, but nothing is counted, so none of it is examined
    // rejected
    missing,             // no token, though `total` letters are counted
    not_minus_one,       // no palindrome exists (`odd` odd counts) and the token, `head`, is not -1
    minus_one_possible,  // the token reads as -1, but a palindrome exists
    too_short,           // the token ends at `length` (see verdict), before `total`
    not_a_letter,        // the byte `first` at position `at` is not a letter a..z
    pair_differs,        // positions `at` and `at2` hold `first` and `second`
    tally_differs,       // `letter` is used `tally` times where `count` are counted
    unexplained,         // the scan stopped at its first fault, with detail::status_only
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
    // For too_short: the token's end was seen at position `length`: the byte
    // `first` there is whitespace, or the file ends there (at_eof). exact: the
    // token is known to end there; else it ends there or earlier, or, at the
    // end of the file, the file ends at `length` or earlier. more: a byte
    // that starts another token was seen after it.
    std::int64_t length = 0;
    bool exact = false;
    bool at_eof = false;
    bool more = false;
    // For palindrome: the token goes on past the examined characters.
    bool longer = false;
    int letter = 0;  // 0 is 'a'
    std::int64_t tally = 0;
    std::int64_t count = 0;
    excerpt head;

    // Stated for each reason by name (answer_check.cpp), whatever its place above.
    bool accepted() const;
    bool judged() const { return why != reason::unreadable; }
};
