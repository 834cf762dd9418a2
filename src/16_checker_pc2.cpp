// SPDX-License-Identifier: MIT
// Judges one answer as a PC^2 custom validator with the CLICS interface:
// validator INPUT ANSWER FEEDBACK_DIR [JUDGEMENT...] < OUTPUT. PC^2 writes
// the contestant's output into standard input through a pipe; the jury's
// ANSWER is never read. In FEEDBACK_DIR, judgement.txt gets the judgement
// PC^2 records ("accepted", or for a rejection the words JUDGEMENT, "No -
// Wrong Answer" when none are given) and judgementdetails.txt the jury's
// text. Exit 42 accepted, 43 rejected. When the test or a file is broken, or
// the feedback can't be written, exit 1 (PC^2's "Undetermined") with the
// jury's text in judgementdetails.txt and on standard error, which PC^2
// shows the judges. A piped standard input is read to its end on every path:
// PC^2 fails the run when its writer meets a closed pipe. A read that fails
// on the way is the judge's failure too, exit 1: the rest of the answer was
// never read, and its writer may meet the closed pipe.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_pc2");

namespace pc2_entry {

// The usage line's status, once standard input has been read to its end.
int finish(int status) {
    drain_stdin();
    return status;
}

}  // namespace pc2_entry

int main(int argc, char** argv) {
    using namespace pc2_entry;
    quiet_writes();
    if (argc < 4) {
        out_text().add("usage: validator INPUT ANSWER FEEDBACK_DIR [JUDGEMENT...] < OUTPUT; ").add(checker_id).add("\n")
            .to_stream(2);
        return finish(1);
    }
    const judgement& j = judge(argv[1], nullptr);
    const char* dir = argv[3];
    // Read to its end before any verdict goes out, so that a read error on the way can still stop it.
    if (!drain_stdin()) {
        const char* why = "the answer could not be read to its end";
        out_text().add(why).add("\n").to_file_in(dir, "judgementdetails.txt");
        out_text().add("judge error: ").add(why).add("\n").to_stream(2);
        return 1;
    }
    const bool details = out_text().add(j.jury).add("\n").to_file_in(dir, "judgementdetails.txt");
    if (j.result == outcome::failed) {
        out_text().add("judge error: ").add(j.jury).add("\n").to_stream(2);
        return 1;
    }
    // PC^2 takes "accepted" in any case as its Yes judgement, and any other
    // text by the name of one of the contest's judgements.
    out_text verdict;
    if (j.result == outcome::accepted) {
        verdict.add("accepted");
    } else if (argc == 4) {
        verdict.add("No - Wrong Answer");
    } else {
        // PC^2 splits its command line at spaces: the name comes in words.
        for (int i = 4; i < argc; ++i) verdict.add(i > 4 ? " " : "").add(argv[i]);
    }
    // The judgement is written last, so that it never stands without its details.
    if (!details || !verdict.add("\n").to_file_in(dir, "judgement.txt")) {
        out_text().add("can't write the feedback files in ").add(dir).add("\n").to_stream(2);
        return 1;
    }
    return j.result == outcome::accepted ? 42 : 43;
}
