// SPDX-License-Identifier: MIT
// Judges one answer as a SYZOJ special judge: no arguments; the files
// input, user_out, answer and code are in the working directory, and only
// input and user_out are read. Standard output gets the score, 100 or 0;
// standard error the text (the jury's, or the contestant's in the
// _contestant build). When the test or a file is broken, or the score can't
// be written, it exits 1 with no score, so SYZOJ reports a judgement
// failure rather than a score of 0.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_syzoj");

int main() {
    quiet_writes();
    const judgement& j = judge("input", "user_out");
    out_text().add(one_channel_text(j)).add("\n").to_stream(2);
    if (j.result == outcome::failed) return 1;
    const bool scored = out_text().add(j.result == outcome::accepted ? "100\n" : "0\n").to_stream(1);
    return scored ? 0 : 1;
}
