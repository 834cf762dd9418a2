// SPDX-License-Identifier: MIT
// Judges one answer as a Sharif Judge tester: tester INPUT JURY_OUTPUT
// USER_OUTPUT, the jury's output never read. Exit 0 accepted, any other
// status wrong. Sharif Judge takes the whole standard output of its run
// (every test's tester's and then the score) as the submission's result: a
// number is a score, anything else becomes the status, shown to the student
// and the staff alike. So standard output stays empty for a verdict, and a
// broken test, which must not pass for the student's wrong answer, writes a
// short line there that says nothing of the test; the jury's text goes to
// standard error, which Sharif Judge drops (it is for a run by hand).

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_sharif");

namespace {

// The status of a submission with a broken test: short, since each broken
// test adds it again and the status column holds 100 characters.
const char judge_error_status[] = "judge error: tell the staff\n";

int judge_error() {
    out_text().add(judge_error_status).to_stream(1);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    quiet_writes();
    if (argc < 4) {
        out_text().add("judge error: usage: tester INPUT JURY_OUTPUT USER_OUTPUT; ").add(checker_id).add("\n")
            .to_stream(2);
        return judge_error();
    }
    const judgement& j = judge(argv[1], argv[3]);
    out_text().add(j.result == outcome::failed ? "judge error: " : "").add(j.jury).add("\n").to_stream(2);
    if (j.result == outcome::failed) return judge_error();
    return j.result == outcome::accepted ? 0 : 1;
}
