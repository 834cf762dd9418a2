// SPDX-License-Identifier: MIT
#pragma once

// Reading and judging the answer: the first token of the answer file.

#include "input_file.h"
#include "letter_counts.h"
#include "verdict.h"

// What the answer file starts with, once its leading whitespace is behind.
enum class answer_token { present, missing, unreadable };

// Skips the answer's leading whitespace and says whether a token follows;
// when one does, ans is left at its first byte.
answer_token read_answer(input_file& ans);

// How much a verdict must tell. The scan is the same either way and stops
// at the first fault it meets; with reason, the reasons (reasons.h) then
// name that fault from the block of pairs around it, so that a reason costs
// at most a block more at each end. The outcome is the same either way.
enum class detail { status_only, reason };

// The verdict for the answer that read_answer positioned. A missing token is
// right only when nothing was to be written; when the counts admit no
// palindrome the impossible rule decides, and otherwise the palindrome rule.
verdict check_answer(input_file& ans, answer_token token, const letter_counts& c, detail d);

// Accepted when the token's leading number (sign and digits, as atoi reads
// them, clamped to 32 bits) is -1.
verdict check_impossible(input_file& ans, const letter_counts& c);

// Accepted when the first c.total bytes of the token read the same both
// ways and hold exactly the letters c.cnt asks for. Bytes past the token's
// end count as zero bytes, which are no letter; bytes past the first c.total
// are never read. With detail::reason a rejection names the fault where
// the scan stopped (reasons.h says which), a palindrome of the wrong letters
// the first letter whose tally differs from its count, and a token that
// reads as -1 says so; an accepted palindrome tells whether its token goes
// on past the examined bytes.
verdict check_palindrome(input_file& ans, const letter_counts& c, detail d);
