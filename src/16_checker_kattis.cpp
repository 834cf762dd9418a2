// Judges one answer as a CLICS output validator (DOMjudge, Kattis, PC^2):
// validator INPUT ANSWER FEEDBACK_DIR [flags...] < OUTPUT. The contestant's
// output is standard input, a file or a pipe; the jury's ANSWER and the
// flags are never read. Exit 42 accepted, 43 wrong answer, 1 when the test
// or a file is broken. The message goes to FEEDBACK_DIR/judgemessage.txt,
// for the jury only: it can quote counts of the hidden test input, so no
// teammessage.txt is written and teams see the verdict alone.

#include <cstdio>
#include <cstring>
#include <string>

#include "judgement.h"

namespace kattis_entry {

bool write_message(const char* dir, const char* text) {
    std::string path = dir;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return write_line((path + "judgemessage.txt").c_str(), text);
}

}  // namespace kattis_entry

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: validator INPUT ANSWER FEEDBACK_DIR [flags...] < OUTPUT\n", stderr);
        return 1;
    }
    const judgement j = judge(argv[1], nullptr);
    if (!kattis_entry::write_message(argv[3], j.jury.text)) {
        std::fprintf(stderr, "can't write judgemessage.txt in %s\n", argv[3]);
        return 1;
    }
    switch (j.result) {
        case outcome::accepted: return 42;
        case outcome::rejected: return 43;
        case outcome::failed: break;
    }
    return 1;
}
