// SPDX-License-Identifier: MIT
#pragma once

// The lines of English that say what a verdict means: one for the jury, with
// every fact, and one for the contestant, which tells nothing of the test
// beyond the verdict. The judge protocols print them in their own way.

#include <cstddef>

#include "letter_counts.h"
#include "answer_head.h"
#include "verdict.h"

// One line of plain English, NUL-terminated, without a newline, of at most
// max_line characters. Contestant bytes are quoted escaped (\x00, \n, \\,
// \") and a few at most.
struct message {
    char text[128] = {};  // room to spare: the tests hold every text to max_line
};

// So that "wrong answer " and a line fit a judge that keeps 100 characters.
constexpr std::size_t max_line = 85;

// The jury's line: every fact of the verdict, counts and total included.
message explain(const verdict& v);

// The contestant's line: made from the answer's head and the outcome alone,
// so that two tests that give an answer the same verdict tell its contestant
// the same. It says the verdict and facts of the answer that hold whatever
// the test: the token quoted, that it reads as a number, its first byte
// that is no letter, where it ends. Nothing that needs the test.
message tell_contestant(const answer_head& h, bool accepted);

// Why a test input can't be judged against, for c.fault other than none,
// for the jury; the contestant hears only that the test can't be judged.
message explain(const letter_counts& c);
