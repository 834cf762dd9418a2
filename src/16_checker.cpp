// Judges one answer to the palindrome task: 16_checker TEST_INPUT ANSWER.
// Exit status 0 accepts the answer, 1 rejects it (or a file can't be read).
// Nothing is printed on any path.

#include "answer_check.h"
#include "input_file.h"
#include "letter_counts.h"

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    input_file in(argv[1]);
    input_file ans(argv[2]);
    if (!in.is_open() || !ans.is_open()) return 1;

    letter_counts c;
    const bool counted = read_counts(in, c);  // all of the counts before any of the answer
    const int status = counted ? check_answer(ans, read_answer(ans), c) : 1;

    in.close();
    ans.close();
    return status;
}
