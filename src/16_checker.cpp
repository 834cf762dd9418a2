// SPDX-License-Identifier: MIT
// Judges one answer to the palindrome task: 16_checker TEST_INPUT ANSWER.
// Exit status 0 accepts the answer, 1 rejects it (or a file can't be read).
// Nothing is printed on any path.

#include "answer_check.h"
#include "input_file.h"
#include "letter_counts.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker");

namespace {

// The files, their buffers and the counts live in static storage, not on
// the stack: a judge may run the checker with a stack of a few KiB.
input_file in;
input_file ans;
letter_counts c;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    const bool have_in = in.open(argv[1]);
    const bool have_ans = ans.open(argv[2]);
    if (!have_in || !have_ans) return 1;
    ans.widen_pipe();  // its writer fills the room while the counts are read

    const bool counted = read_counts(in, c);  // all of the counts before any of the answer
    const int status = counted && check_answer(ans, read_answer(ans), c, detail::status_only).accepted() ? 0 : 1;

    in.close();
    ans.close();
    return status;
}
