// SPDX-License-Identifier: MIT
// Judges one answer as a HUSTOJ special judge: spj INPUT STD_OUTPUT
// USER_OUTPUT, the jury's answer second (never read) and the contestant's
// third. Exit 0 accepted, 1 wrong answer; the jury's text goes to standard
// error, which HUSTOJ shows the jury as the diff. HUSTOJ has no status for
// a broken test, so one exits 1 too, never accepting, and the line starts
// "judge error:" for the jury to see. The exit status is the whole verdict,
// so a message that can't be written changes nothing.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_hustoj");

int main(int argc, char** argv) {
    quiet_writes();
    if (argc < 4) {
        out_text().add("judge error: usage: spj INPUT STD_OUTPUT USER_OUTPUT; ").add(checker_id).add("\n").to_stream(2);
        return 1;
    }
    const judgement& j = judge(argv[1], argv[3]);
    out_text().add(j.result == outcome::failed ? "judge error: " : "").add(j.jury).add("\n").to_stream(2);
    return j.result == outcome::accepted ? 0 : 1;
}
