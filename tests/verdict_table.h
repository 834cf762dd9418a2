// SPDX-License-Identifier: MIT
#pragma once

// The verdict table: test inputs and answers with the status the silent
// checker must give (0 accepted, 1 rejected). Every way of running the
// checker, each judge protocol included, is held to this one table.

#include <ostream>
#include <string>
#include <vector>

struct verdict_case {
    const char* name;
    std::string input;
    std::string answer;
    int status;
    // What the judge protocols' message says: each piece appears in it, or,
    // with says_all, the one piece is the whole message.
    std::vector<std::string> says = {};
    bool says_all = false;
    // A test input the judge protocols refuse to judge against (fewer than
    // 26 counts, one below 0, or a sum past 2147483647): they report a judge
    // error where the silent checker gives status.
    bool broken_test = false;
};

const std::vector<verdict_case>& verdict_cases();

// gtest prints a case by its name, not its bytes.
inline void PrintTo(const verdict_case& c, std::ostream* os) { *os << c.name; }

// Test inputs used by many tests.
extern const std::string ab_2_1;    // a 2, b 1: "aba" is the palindrome
extern const std::string ab_1_1;    // a 1, b 1: no palindrome, "-1" is right
extern const std::string all_zero;  // nothing counted
extern const std::string acrerca;   // a 2, c 2, e 1, r 2: "acrerca" is a palindrome

// A palindrome of n letters, mixed enough that a shifted or mirrored
// reading of it goes wrong.
std::string palindrome_of(std::size_t n);
// The test input that asks for exactly the letters of s.
std::string counts_of(const std::string& s);
// s with the letter at position at replaced by another letter, or by a space.
std::string with_changed(std::string s, std::size_t at);
std::string with_space(std::string s, std::size_t at);
