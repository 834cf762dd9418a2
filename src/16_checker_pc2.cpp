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
// PC^2 fails the run when its writer meets a closed pipe.

#include <cstddef>

#include "judgement.h"
#include "os_file.h"

namespace pc2_entry {

// Room for FEEDBACK_DIR/name, kept off the stack: a judge may give the
// validator a stack of a few KiB.
char path[4096];

// Puts s at path[k..], NUL-terminated; false when it does not fit.
bool put(std::size_t& k, const char* s) {
    for (; *s != '\0'; ++s) {
        if (k + 1 >= sizeof path) return false;
        path[k++] = *s;
    }
    path[k] = '\0';
    return true;
}

// Writes text as FEEDBACK_DIR/name; false when the path is too long or the
// file can't be written.
bool feedback(const char* dir, const char* name, const out_text& text) {
    std::size_t k = 0;
    if (!put(k, dir)) return false;
    const bool slash = k > 0 && (path[k - 1] == '/' || path[k - 1] == '\\');
    return put(k, slash ? "" : "/") && put(k, name) && text.to_file(path);
}

// The judge's verdict, once standard input has been read to its end.
int finish(int status) {
    drain_stdin();
    return status;
}

}  // namespace pc2_entry

int main(int argc, char** argv) {
    using namespace pc2_entry;
    quiet_writes();
    if (argc < 4) {
        out_text().add("usage: validator INPUT ANSWER FEEDBACK_DIR [JUDGEMENT...] < OUTPUT\n").to_stream(2);
        return finish(1);
    }
    const judgement& j = judge(argv[1], nullptr);
    const char* dir = argv[3];
    const bool details = feedback(dir, "judgementdetails.txt", out_text().add(j.jury).add("\n"));
    if (j.result == outcome::failed) {
        out_text().add("judge error: ").add(j.jury).add("\n").to_stream(2);
        return finish(1);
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
    if (!details || !feedback(dir, "judgement.txt", verdict.add("\n"))) {
        out_text().add("can't write the feedback files in ").add(dir).add("\n").to_stream(2);
        return finish(1);
    }
    return finish(j.result == outcome::accepted ? 42 : 43);
}
