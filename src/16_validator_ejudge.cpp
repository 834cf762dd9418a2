// SPDX-License-Identifier: MIT
// Validates one test input as an ejudge test checker (test_checker_cmd):
// validator [ignored...] < INPUT. ejudge gives the test on standard input,
// and the test's path as an argument when it checks a contestant's own
// input; the path is not read, standard input is the same file. Exit 0
// valid, 1 invalid (ejudge's "presentation error" for a contestant's
// input), 6 when the input can't be read (ejudge's "check failed"); the
// reason for anything but 0 is one line on standard error.

#include "input_file.h"
#include "os_file.h"
#include "test_format.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_validator_ejudge");

namespace ejudge_validator {

// In static storage: the read buffer does not belong on a small stack.
input_file in;

}  // namespace ejudge_validator

int main() {
    using namespace ejudge_validator;
    quiet_writes();
    // A closed standard input is no input to judge: as a read failure.
    const format_check c = in.open_stdin() ? check_format(in, format_limits{}) : format_check{};
    if (c.valid()) return 0;
    say_format_line(explain_format(c));
    return c.fault == format_fault::unreadable ? 6 : 1;
}
