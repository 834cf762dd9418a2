// Judges one answer as a CMS comparator (Batch task):
// checker INPUT CORRECT_OUTPUT USER_OUTPUT. CORRECT_OUTPUT is never read.
// Standard output's line is the score, 1.0 or 0.0; standard error's line is
// the English reason, not a translate: code, because CMS keeps only that
// first line and shows the same text to the jury. Exit 0 with a verdict;
// when the test or a file is broken, exit 1 with no score, the reason on
// standard error, and CMS marks the evaluation failed.

#include <cstdio>

#include "judgement.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: checker INPUT CORRECT_OUTPUT USER_OUTPUT\n", stderr);
        return 1;
    }
    const judgement j = judge(argv[1], argv[3]);
    std::fprintf(stderr, "%s\n", j.jury.text);
    if (j.result == outcome::failed) return 1;
    std::fputs(j.result == outcome::accepted ? "1.0\n" : "0.0\n", stdout);
    return 0;
}
