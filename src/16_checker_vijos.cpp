// SPDX-License-Identifier: MIT
// Judges one answer as a Vijos (jd4) custom judge: no arguments, the test
// input on file descriptor 3, the contestant's output on standard input,
// a pipe that the contestant's program is still writing into. Standard
// output gets jd4's "STATUS SCORE" line: "1 100" accepted, "2 0" wrong
// answer; exit 0. When the test or a file is broken, or the line can't be
// written, it writes "8 0" (jd4's System Error) and exits 1, which jd4 also
// takes as a System Error, ahead of the contestant's own time, memory and
// run-time faults. jd4 shows no text of a custom judge: the jury's line goes
// to standard error for whoever runs it by hand. Standard input is read to
// its end on every path: a contestant whose reader has gone would meet a
// closed pipe and be judged a Runtime Error.

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_vijos");

namespace vijos_entry {

// jd4 hands the test input on this descriptor.
constexpr int input_fd = 3;

// A System Error, once standard input has been read to its end.
int system_error() {
    drain_stdin();
    out_text().add("8 0\n").to_stream(1);
    return 1;
}

}  // namespace vijos_entry

int main(int argc, char**) {
    using namespace vijos_entry;
    quiet_writes();
    if (argc > 1) {
        out_text().add("usage: judge 3< INPUT < OUTPUT, no arguments; ").add(checker_id).add("\n").to_stream(2);
        return system_error();
    }
    const judgement& j = judge(nullptr, nullptr, input_fd);
    out_text().add(j.jury).add("\n").to_stream(2);
    if (j.result == outcome::failed) return system_error();
    // An output that can't be read to its end is no verdict either.
    if (!drain_stdin()) {
        out_text().add("8 0\n").to_stream(1);
        return 1;
    }
    const bool written = out_text().add(j.result == outcome::accepted ? "1 100\n" : "2 0\n").to_stream(1);
    return written ? 0 : 1;
}
