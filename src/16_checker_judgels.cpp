// SPDX-License-Identifier: MIT
// Judges one answer as a Judgels custom scorer (Batch problems):
// scorer INPUT JURY_OUTPUT CONTESTANT_OUTPUT, the jury's output never read
// and standard input never read (Judgels leaves it as it is, so a read
// could wait forever). Standard output gets "AC" or "WA" on the first line
// and the contestant's text on the second: Judgels shows that line as the
// test's feedback to everyone who may view the submission, the contestant
// included. Exit 0 with a verdict; when the test or a file is broken, or
// the verdict can't be written, exit 1 with nothing on standard output and
// the jury's text on standard error, and Judgels fails the grading as an
// internal error instead of judging it.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_judgels");

int main(int argc, char** argv) {
    quiet_writes();
    if (argc < 4) {
        out_text().add("judge error: usage: scorer INPUT JURY_OUTPUT CONTESTANT_OUTPUT; ").add(checker_id).add("\n")
            .to_stream(2);
        return 1;
    }
    const judgement& j = judge(argv[1], argv[3]);
    if (j.result == outcome::failed) {
        out_text().add("judge error: ").add(j.jury).add("\n").to_stream(2);
        return 1;
    }
    const char* word = j.result == outcome::accepted ? "AC\n" : "WA\n";
    const bool written = out_text().add(word).add(j.contestant).add("\n").to_stream(1);
    return written ? 0 : 1;
}
