#include "judgement.h"

#include <cstdio>
#include <cstring>

#include "answer_check.h"
#include "input_file.h"
#include "letter_counts.h"

namespace {

// The two files a judgement reads, with their buffers, in static storage:
// a judge may give the checker a small stack.
input_file in;
input_file ans;

judgement failed(const char* what) {
    judgement j;
    std::strncpy(j.text.text, what, sizeof j.text.text - 1);
    return j;
}

}  // namespace

judgement judge(const char* in_path, const char* ans_path) {
    // Standard input is taken first: were it closed, opening the test input
    // would take its place.
    const bool have_ans = ans_path != nullptr ? ans.open(ans_path) : ans.open_stdin();
    const bool have_in = in.open(in_path);
    if (!have_in) return failed("the test input can't be opened");
    if (!have_ans) return failed("the answer can't be opened");

    letter_counts c;
    judgement j;
    if (!read_counts(in, c)) {
        j = failed("the test input can't be read");
    } else if (c.fault != test_fault::none) {
        j.text = explain(c);
    } else {
        const verdict v = check_answer(ans, read_answer(ans), c, detail::reason);
        j.result = !v.judged() ? outcome::failed : v.accepted() ? outcome::accepted : outcome::rejected;
        j.text = explain(v);
    }
    in.close();
    ans.close();
    return j;
}

bool write_line(const char* path, const char* text) {
    std::FILE* f = std::fopen(path, "w");
    if (f == nullptr) return false;
    std::fprintf(f, "%s\n", text);
    const bool written = std::ferror(f) == 0;
    return std::fclose(f) == 0 && written;
}
