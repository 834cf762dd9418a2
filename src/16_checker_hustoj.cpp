// Judges one answer as a HUSTOJ special judge: spj INPUT STD_OUTPUT
// USER_OUTPUT, the jury's answer second (never read) and the contestant's
// third. Exit 0 accepted, 1 wrong answer; the reason goes to standard error,
// which HUSTOJ shows the jury as the diff. HUSTOJ has no status for a
// broken test, so one exits 1 too, never accepting, and the line starts
// "judge error:" for the jury to see.

#include <cstdio>

#include "judgement.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("judge error: usage: spj INPUT STD_OUTPUT USER_OUTPUT\n", stderr);
        return 1;
    }
    const judgement j = judge(argv[1], argv[3]);
    std::fprintf(stderr, "%s%s\n", j.result == outcome::failed ? "judge error: " : "", j.jury.text);
    return j.result == outcome::accepted ? 0 : 1;
}
