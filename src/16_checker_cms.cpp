// SPDX-License-Identifier: MIT
// Judges one answer as a CMS comparator (Batch task):
// checker INPUT CORRECT_OUTPUT USER_OUTPUT. CORRECT_OUTPUT is never read.
// Standard output's line is the score, 1.0 or 0.0. Standard error's first
// line is the contestant's text, which CMS shows the contestant; the jury's
// follows on an ADMIN_MESSAGE: line, which CMS shows the admins only. Exit
// 0 with a verdict; when the test or a file is broken, or the score can't
// be written, exit 1 with no score and the jury's text on standard error,
// and CMS marks the evaluation failed.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_cms");

int main(int argc, char** argv) {
    quiet_writes();
    if (argc < 4) {
        out_text().add("usage: checker INPUT CORRECT_OUTPUT USER_OUTPUT; ").add(checker_id).add("\n").to_stream(2);
        return 1;
    }
    const judgement& j = judge(argv[1], argv[3]);
    if (j.result == outcome::failed) {
        out_text().add("judge error: ").add(j.jury).add("\n").to_stream(2);
        return 1;
    }
    out_text().add(j.contestant).add("\nADMIN_MESSAGE: ").add(j.jury).add("\n").to_stream(2);
    const bool scored = out_text().add(j.result == outcome::accepted ? "1.0\n" : "0.0\n").to_stream(1);
    return scored ? 0 : 1;
}
