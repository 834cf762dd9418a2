// SPDX-License-Identifier: MIT
// Validates one test input as a task-maker validator (gen/validator.* of an
// italian_yaml task, or a `: VAL` line of gen/cases.gen): validator INPUT
// [SUBTASK] [--max-count N] [--max-total N]. task-maker passes the input's
// file name and the subtask's number; the number, like any argument other
// than the two flags, is passed over, and standard input is never read.
// Exit 0 valid, 1 invalid; 2 on a usage error, a bad flag or an input that
// can't be read. The reason for anything but 0 is one line on standard
// error, which task-maker attaches to its "Failed to validate input".

#include <cstddef>
#include <cstring>

#include "input_file.h"
#include "os_file.h"
#include "test_format.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_validator_taskmaker");

namespace taskmaker_validator {

// In static storage: the read buffer does not belong on a small stack.
input_file in;
char out_line[128];  // the usage line is the longest

}  // namespace taskmaker_validator

int main(int argc, char** argv) {
    using namespace taskmaker_validator;
    quiet_writes();
    if (argc < 2) {
        static const char usage[] = "usage: validator INPUT [SUBTASK] [FLAGS]; ";
        const std::size_t n = sizeof usage - 1;
        const std::size_t id = sizeof checker_id - 1;
        std::memcpy(out_line, usage, n);
        std::memcpy(out_line + n, checker_id, sizeof checker_id);
        out_line[n + id] = '\n';  // over the copied NUL
        write_stream(2, out_line, n + id + 1);
        return 2;
    }
    format_limits lim;
    for (int i = 2; i < argc; ++i) {
        format_line why;
        const int used = take_limit(argc, argv, i, lim, why);
        if (used < 0) {
            say_format_line(why);
            return 2;
        }
        if (used > 0) ++i;
    }
    const format_check c = in.open(argv[1]) ? check_format(in, lim) : format_check{};
    if (c.valid()) return 0;
    say_format_line(explain_format(c));
    return c.fault == format_fault::unreadable ? 2 : 1;
}
