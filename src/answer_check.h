#pragma once

#include "input_file.h"
#include "letter_counts.h"

// What the answer file starts with, once its leading whitespace is behind.
enum class answer_token { present, missing, unreadable };

// Skips the answer's leading whitespace and says whether a token follows;
// when one does, ans is left at its first byte.
answer_token read_answer(input_file& ans);

// The verdict, 0 accepted or 1 rejected, for the answer that read_answer
// positioned. A missing token is right only when nothing was to be written;
// when the counts admit no palindrome the impossible rule decides, and
// otherwise the palindrome rule.
int check_answer(input_file& ans, answer_token token, const letter_counts& c);

// 0 when the token's leading number (sign and digits, as atoi reads them,
// clamped to 32 bits) is -1; otherwise 1.
int check_impossible(input_file& ans);

// 0 when the first c.total bytes of the token read the same both ways and
// hold exactly the letters c.cnt asks for; otherwise 1. Bytes past the
// token's end count as zero bytes, which are no letter; bytes past the first
// c.total are never read.
int check_palindrome(input_file& ans, const letter_counts& c);
