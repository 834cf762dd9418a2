// SPDX-License-Identifier: MIT
// Judges one answer as a Lemon / LemonLime special judge:
// spj INPUT OUTPUT ANSWER FULL_SCORE SCORE_FILE MESSAGE_FILE. ANSWER is
// never read. Writes the jury's text to MESSAGE_FILE and then FULL_SCORE or
// 0 to SCORE_FILE, and exits 0. When the test or a file is broken, or the
// command line is, it writes neither file, puts the reason on standard
// error and exits 1, which Lemon reports as a special judge error; so does
// a file that can't be written, and then no score file is left.

#include <cerrno>
#include <cstdlib>

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_lemon");

namespace lemon_entry {

// FULL_SCORE as a whole number from 0 to 2^31-1, or -1 when it is not one.
long full_score(const char* s) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(s, &end, 10);
    return end == s || *end != '\0' || errno != 0 || n < 0 || n > 2147483647L ? -1 : n;
}

int fail(const message& why) {
    out_text().add(why).add("\n").to_stream(2);
    return 1;
}

}  // namespace lemon_entry

int main(int argc, char** argv) {
    using namespace lemon_entry;
    quiet_writes();
    const long full = argc < 7 ? -1 : full_score(argv[4]);
    if (full < 0) {
        out_text().add("usage: spj INPUT OUTPUT ANSWER FULL_SCORE SCORE_FILE MESSAGE_FILE; ").add(checker_id).add("\n")
            .to_stream(2);
        return 1;
    }
    const judgement& j = judge(argv[1], argv[2]);
    if (j.result == outcome::failed) return fail(j.jury);
    // The score last: once it is there, so is the message.
    if (!out_text().add(j.jury).add("\n").to_file(argv[6])) {
        out_text().add("can't write the message file\n").to_stream(2);
        return 1;
    }
    if (!out_text().add_number(j.result == outcome::accepted ? full : 0).add("\n").to_file(argv[5])) {
        out_text().add("can't write the score file\n").to_stream(2);
        return 1;
    }
    return 0;
}
