// SPDX-License-Identifier: MIT
// Validates one test input as a CLICS input validator (Kattis, problem
// packages checked by problemtools, DOMjudge): validator [--max-count N]
// [--max-total N] < INPUT, the flags from input_validator_flags. Exit 42
// valid, 43 invalid, 1 on a bad or unknown flag or an input that can't be
// read; the reason for anything but 42 is one line on standard error.

#include "input_file.h"
#include "os_file.h"
#include "test_format.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_validator_kattis");

namespace kattis_validator {

// In static storage: the read buffer does not belong on a small stack.
input_file in;

}  // namespace kattis_validator

int main(int argc, char** argv) {
    using namespace kattis_validator;
    quiet_writes();
    format_limits lim;
    for (int i = 1; i < argc; i += 2) {
        format_line why;
        if (take_limit(argc, argv, i, lim, why) <= 0) {
            say_format_line(why);
            return 1;
        }
    }
    // A closed standard input is no input to judge: as a read failure.
    const format_check c = in.open_stdin() ? check_format(in, lim) : format_check{};
    if (c.valid()) return 42;
    say_format_line(explain_format(c));
    return c.fault == format_fault::unreadable ? 1 : 43;
}
