// SPDX-License-Identifier: MIT
// Judges one answer as a BOCA compare script (the package's compare/EXT):
// compare TEAM_OUTPUT JURY_OUTPUT TEST_INPUT, the jury's output never read.
// Exit 4 accepted (YES), 6 wrong answer; BOCA shows its judges the last line
// of what the compare prints, which is the jury's text. When the test or a
// file is broken it exits 43, as BOCA's own scripts do on a fault of their
// own, and prints the reason twice: BOCA drops the last line then, and keeps
// the earlier ones in the run's stderr for the judges. Everything goes to
// standard output in one write (BOCA takes both streams into one file).

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_boca");

namespace boca_entry {

int fail(const char* why, const char* more = "") {
    out_text().add("judge error: ").add(why).add(more).add("\njudge error: ").add(why).add(more).add("\n").to_stream(1);
    return 43;
}

}  // namespace boca_entry

int main(int argc, char** argv) {
    using namespace boca_entry;
    quiet_writes();
    if (argc < 4) return fail("usage: compare TEAM_OUTPUT JURY_OUTPUT TEST_INPUT; ", checker_id);
    const judgement& j = judge(argv[3], argv[1]);
    if (j.result == outcome::failed) return fail(j.jury.text);
    // The exit status is the verdict: a message that can't be written changes nothing.
    out_text().add(j.jury).add("\n").to_stream(1);
    return j.result == outcome::accepted ? 4 : 6;
}
