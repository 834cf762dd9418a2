// SPDX-License-Identifier: MIT
#pragma once

// The exact form of a valid test input, for the validators: 26 decimal
// integers without sign or leading zero, one space between neighbours, one
// line ended by one '\n', nothing before or after; each integer at most
// max_count and their sum at most max_total. Every input that passes is
// read by read_counts without a fault.

#include <cstddef>
#include <cstdint>

#include "input_file.h"

struct format_limits {
    std::int64_t max_count = INT32_MAX;  // each integer at most this
    std::int64_t max_total = INT32_MAX;  // and their sum at most this
};

enum class format_fault : std::uint8_t {
    none,
    unreadable,     // a read failed: nothing can be said of the input
    empty,          // the file has no byte at all
    not_a_digit,    // `at` holds `byte` (-1: the file ends) where integer `integer` should start
    leading_zero,   // integer `integer` starts with 0 and goes on
    not_a_space,    // `at` holds `byte` after integer `integer` (< 26), not a space
    not_a_newline,  // `at` holds `byte` after integer 26, not '\n'
    after_newline,  // `at` holds `byte` after the final '\n'
    count_over,     // integer `integer` is `value` (more when `cut`), over `limit`
    total_over,     // integers 1 to `integer` sum to `value`, over `limit`
};

struct format_check {
    format_fault fault = format_fault::unreadable;
    int integer = 0;        // 1 to 26
    std::int64_t at = 0;    // the byte at fault, counted from 1
    int byte = -1;          // what is there, -1 for the end of the file
    std::int64_t value = 0;
    bool cut = false;       // the integer goes on past `value`: reading stopped there
    std::int64_t limit = 0;

    bool valid() const { return fault == format_fault::none; }
};

// Reads the test input from the cursor in one pass and gives the first
// fault met, or none. Stops at the byte that decides: nothing after an
// integer that is over its limit, after the first wrong byte, or after one
// byte past the final newline is read.
format_check check_format(input_file& in, const format_limits& lim);

// One line of English, NUL-terminated and without a newline, saying which
// integer or byte is at fault and how; bytes are quoted escaped (\xNN, \n,
// \t, \r, \\, \"). At most 80 characters, so a protocol's prefix fits too.
struct format_line {
    char text[96] = {};
    std::size_t size = 0;
};
format_line explain_format(const format_check& c);

// Writes l and its newline to standard error in one write, as the CLICS,
// ejudge and task-maker validators say why.
void say_format_line(const format_line& l);

// The validators' two limit flags, --max-count N and --max-total N, N a
// whole number from 0 to 2147483647. Looks at argv[i]: gives 2 when it is
// one with a good value (now in lim), -1 when its value is missing or bad,
// 0 when it is no limit flag; why says what is wrong in the last two cases.
int take_limit(int argc, char** argv, int i, format_limits& lim, format_line& why);
