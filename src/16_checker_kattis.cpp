// SPDX-License-Identifier: MIT
// Judges one answer as a CLICS output validator (DOMjudge, Kattis, Hydro's
// kattis type, LOJ's domjudge interface; PC^2 has 16_checker_pc2):
// validator INPUT ANSWER FEEDBACK_DIR [flags...] < OUTPUT. The contestant's
// output is standard input, a file or a pipe; the jury's ANSWER and the
// flags are never read. Exit 42 accepted, 43 wrong answer, 1 when the test
// or a file is broken or the feedback can't be written. In FEEDBACK_DIR:
// judgemessage.txt gets the jury's text and teammessage.txt the
// contestant's (in the _contestant build, both get the contestant's); on a
// broken test judgemessage.txt and judgeerror.txt get the jury's text.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_kattis");

namespace kattis_entry {

// Writes text and a newline as FEEDBACK_DIR/name; false when the path is
// too long or the file can't be written.
bool feedback(const char* dir, const char* name, const message& text) {
    return out_text().add(text).add("\n").to_file_in(dir, name);
}

}  // namespace kattis_entry

int main(int argc, char** argv) {
    using namespace kattis_entry;
    quiet_writes();
    if (argc < 4) {
        out_text().add("usage: validator INPUT ANSWER FEEDBACK_DIR [flags...] < OUTPUT; ").add(checker_id).add("\n")
            .to_stream(2);
        return 1;
    }
    const judgement& j = judge(argv[1], nullptr);
    const char* dir = argv[3];
    if (j.result == outcome::failed) {
        feedback(dir, "judgemessage.txt", j.jury);
        feedback(dir, "judgeerror.txt", j.jury);
        return 1;
    }
    if (!feedback(dir, "judgemessage.txt", one_channel_text(j)) || !feedback(dir, "teammessage.txt", j.contestant)) {
        out_text().add("can't write the feedback files in ").add(dir).add("\n").to_stream(2);
        return 1;
    }
    return j.result == outcome::accepted ? 42 : 43;
}
