// SPDX-License-Identifier: MIT
#pragma once

// The lines of English that say what a verdict means: one for the jury, with
// every fact, and one for the contestant, with facts about the contestant's
// own output only. The judge protocols print them in their own way.

#include <cstddef>

#include "letter_counts.h"
#include "verdict.h"

// One line of plain English, NUL-terminated, without a newline, of at most
// max_line characters. Contestant bytes are quoted escaped (\x00, \n, \\,
// \") and a few at most.
struct message {
    char text[128] = {};  // room to spare: the tests hold every text to max_line
};

// So that "wrong answer " and a line fit a judge that keeps 100 characters.
constexpr std::size_t max_line = 85;

// The jury's line tells every fact; the contestant's tells only facts about
// the contestant's output and the rule it broke, never a count, a total or
// anything else that only the test input holds.
struct texts {
    message jury;
    message contestant;
};

texts explain(const verdict& v);

// Why a test input can't be judged against, for c.fault other than none;
// the contestant hears only that the test can't be judged.
texts explain(const letter_counts& c);
