// SPDX-License-Identifier: MIT
// Judges one answer as a TPS checker (IOI's Task Preparation System, Batch
// tasks with a checker): checker INPUT JUDGE_ANSWER SOL_STDOUT, the judge's
// answer never read. Standard output's line is the score, 1 or 0. Standard
// error's first line is the verdict TPS reads, exactly "Output is correct"
// or "Output isn't correct"; the second is the jury's text, TPS's reason.
// An ADMIN_MESSAGE: line repeats the jury's text for CMS, which runs the
// same file after `tps export CMS` and shows the contestant the verdict
// line and the admins that line. Exit 0 with a verdict; when the test or a
// file is broken, or the score can't be written, exit 1 with no score and
// the jury's text on standard error: a judge failure for TPS, a failed
// evaluation for CMS.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_tps");

int main(int argc, char** argv) {
    quiet_writes();
    if (argc < 4) {
        out_text().add("usage: checker INPUT JUDGE_ANSWER SOL_STDOUT; ").add(checker_id).add("\n").to_stream(2);
        return 1;
    }
    const judgement& j = judge(argv[1], argv[3]);
    if (j.result == outcome::failed) {
        out_text().add("judge error: ").add(j.jury).add("\n").to_stream(2);
        return 1;
    }
    const bool right = j.result == outcome::accepted;
    out_text()
        .add(right ? "Output is correct\n" : "Output isn't correct\n")
        .add(j.jury)
        .add("\nADMIN_MESSAGE: ")
        .add(j.jury)
        .add("\n")
        .to_stream(2);
    const bool scored = out_text().add(right ? "1\n" : "0\n").to_stream(1);
    return scored ? 0 : 1;
}
