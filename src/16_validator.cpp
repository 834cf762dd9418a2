// SPDX-License-Identifier: MIT
// Validates one test input as a testlib validator (Polygon, Codeforces):
// validator [--max-count N] [--max-total N] < INPUT. Exit 0 valid, 3
// invalid; the reason is one "FAIL ..." line on standard error, as testlib
// writes it. testlib's own arguments (--testset NAME, --group NAME and the
// others that take a value) and any unknown one are passed over; a limit
// flag with a bad value, or a testlib argument without its value, is a FAIL
// too.

#include <cstring>

#include "input_file.h"
#include "os_file.h"
#include "test_format.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_validator");

namespace testlib_validator {

// In static storage: the read buffer does not belong on a small stack.
input_file in;
char out_line[128] = "FAIL ";  // the reason goes after the prefix

// The one write of the run: "FAIL ", the line and its newline in one call.
void fail(const char* text, std::size_t size) {
    std::memcpy(out_line + 5, text, size);
    out_line[5 + size] = '\n';
    write_stream(2, out_line, size + 6);
}

// testlib's validator arguments that take a value.
const char* const valued[] = {"--testset", "--group", "--testOverviewLogFileName", "--testMarkupFileName",
                              "--testCase", "--testCaseFileName"};

bool takes_value(const char* arg) {
    for (const char* name : valued) {
        if (std::strcmp(arg, name) == 0) return true;
    }
    return false;
}

}  // namespace testlib_validator

int main(int argc, char** argv) {
    using namespace testlib_validator;
    quiet_writes();
    format_limits lim;
    for (int i = 1; i < argc; ++i) {
        format_line why;
        const int used = take_limit(argc, argv, i, lim, why);
        if (used < 0) {
            fail(why.text, why.size);
            return 3;
        }
        if (used > 0) {
            ++i;
        } else if (takes_value(argv[i])) {
            if (i + 1 >= argc) {
                // One of the names above, so the line stays short.
                std::size_t n = std::strlen(argv[i]);
                std::memcpy(why.text, argv[i], n);
                std::memcpy(why.text + n, " needs a value", 14);
                fail(why.text, n + 14);
                return 3;
            }
            ++i;
        }
    }
    const format_check c = in.open_stdin() ? check_format(in, lim) : format_check{};
    if (c.valid()) return 0;
    const format_line l = explain_format(c);
    fail(l.text, l.size);
    return 3;
}
