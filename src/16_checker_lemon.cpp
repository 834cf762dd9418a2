// Judges one answer as a Lemon / LemonLime special judge:
// spj INPUT OUTPUT ANSWER FULL_SCORE SCORE_FILE MESSAGE_FILE. ANSWER is
// never read. Writes FULL_SCORE or 0 to SCORE_FILE and the reason to
// MESSAGE_FILE, and exits 0. When the test or a file is broken, or the
// command line is, it writes neither file, puts the reason on standard
// error and exits 1, which Lemon reports as a special judge error.

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "judgement.h"

namespace lemon_entry {

// FULL_SCORE as a whole number from 0 to 2^31-1, or -1 when it is not one.
long full_score(const char* s) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(s, &end, 10);
    return end == s || *end != '\0' || errno != 0 || n < 0 || n > 2147483647L ? -1 : n;
}

// Writes text and a newline to a new file at path.
}  // namespace lemon_entry

int main(int argc, char** argv) {
    using namespace lemon_entry;
    const long full = argc < 7 ? -1 : full_score(argv[4]);
    if (full < 0) {
        std::fputs("usage: spj INPUT OUTPUT ANSWER FULL_SCORE SCORE_FILE MESSAGE_FILE\n", stderr);
        return 1;
    }
    const judgement j = judge(argv[1], argv[2]);
    if (j.result == outcome::failed) {
        std::fprintf(stderr, "%s\n", j.jury.text);
        return 1;
    }
    char score[24];
    std::snprintf(score, sizeof score, "%ld", j.result == outcome::accepted ? full : 0L);
    if (!write_line(argv[5], score) || !write_line(argv[6], j.jury.text)) {
        std::fputs("can't write the score or the message file\n", stderr);
        return 1;
    }
    return 0;
}
