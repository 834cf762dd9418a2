// SPDX-License-Identifier: MIT
// Judges one answer as a DMOJ checker (the bridged checker with type
// testlib): chk INPUT OUTPUT ANSWER, the jury's ANSWER never read. Exit 0
// accepted, 1 wrong answer, 3 when the test or a file is broken. DMOJ shows
// standard output as the feedback, to the user: it gets the contestant's
// text, or on a broken test the jury's, which DMOJ keeps for its internal
// error.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_dmoj");

int main(int argc, char** argv) {
    quiet_writes();
    if (argc < 4) {
        out_text().add("usage: chk INPUT OUTPUT ANSWER; ").add(checker_id).to_stream(1);
        return 3;
    }
    const judgement& j = judge(argv[1], argv[2]);
    switch (j.result) {
        case outcome::accepted: out_text().add(j.contestant).to_stream(1); return 0;
        case outcome::rejected: out_text().add(j.contestant).to_stream(1); return 1;
        case outcome::failed: break;
    }
    out_text().add(j.jury).to_stream(1);
    return 3;
}
