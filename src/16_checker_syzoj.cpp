// Judges one answer as a SYZOJ special judge: no arguments; the files
// input, user_out, answer and code are in the working directory, and only
// input and user_out are read. Standard output gets the score, 100 or 0;
// standard error the reason. When the test or a file is broken it prints no
// score at all and exits 1, so SYZOJ reports a judgement failure rather
// than a score of 0.

#include <cstdio>

#include "judgement.h"

int main() {
    const judgement j = judge("input", "user_out");
    std::fprintf(stderr, "%s\n", j.jury.text);
    if (j.result == outcome::failed) return 1;
    std::fputs(j.result == outcome::accepted ? "100\n" : "0\n", stdout);
    return 0;
}
