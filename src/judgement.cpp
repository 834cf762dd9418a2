// SPDX-License-Identifier: MIT
#include "judgement.h"

#include <cstring>

#include "answer_check.h"
#include "input_file.h"
#include "kernel_attributes.h"
#include "letter_counts.h"
#include "os_file.h"
#include "reasons.h"

namespace {

// The two files a judgement reads, with their buffers, in static storage:
// a judge may give the checker a small stack.
input_file in;
input_file ans;

// The judgement of this run and the counts it reads, in static storage
// too, so that no caller's frame holds them.
judgement j;
letter_counts c;

// A judgement that could not be made: what tells the jury, and the
// contestant hears only as much as them_too says.
const judgement& failed(const char* what, const char* them_too) {
    j.result = outcome::failed;
    std::strncpy(j.jury.text, what, sizeof j.jury.text - 1);
    std::strncpy(j.contestant.text, them_too, sizeof j.contestant.text - 1);
    return j;
}

const char* const unjudged = "this test can't be judged";

// The answer's head, read before the rules: the contestant's text is made
// from it and the outcome alone.
answer_head head;

// The texts are put together in frames of their own, not in judge()'s,
// which is still on the stack while the answer is scanned.
CHECKER_NOINLINE void explain_test(const letter_counts& c) {
    j.jury = explain(c);
    std::strncpy(j.contestant.text, unjudged, sizeof j.contestant.text - 1);
}
CHECKER_NOINLINE void explain_answer(const verdict& v) {
    j.jury = explain(v);
    if (v.judged()) j.contestant = tell_contestant(head, v.accepted());
    else std::strncpy(j.contestant.text, "your output could not be read", sizeof j.contestant.text - 1);
}

// The judgement of the two files, once the caller has opened them.
const judgement& judge_open(bool have_in, bool have_ans) {
    if (!have_in) return failed("the test input can't be opened", unjudged);
    if (!have_ans) return failed("the answer can't be opened", "your output can't be opened");
    ans.widen_pipe();  // its writer fills the room while the counts are read

    c = letter_counts{};
    if (!read_counts(in, c)) {
        failed("the test input can't be read", unjudged);
    } else if (c.fault != test_fault::none) {
        explain_test(c);
    } else {
        const answer_token token = read_answer(ans);
        if (token == answer_token::present) read_head(ans, head);
        const verdict v = check_answer(ans, token, c, detail::reason);
        j.result = !v.judged() ? outcome::failed : v.accepted() ? outcome::accepted : outcome::rejected;
        explain_answer(v);
    }
    in.close();
    ans.close();
    return j;
}

}  // namespace

const judgement& judge(const char* in_path, const char* ans_path, int in_fd) {
    j = judgement{};
    head = answer_head{};
    // Standard input is taken first: were it closed, opening the test input
    // would take its place.
    const bool have_ans = ans_path != nullptr ? ans.open(ans_path) : ans.open_stdin();
    const bool have_in = in_path != nullptr ? in.open(in_path) : in.open_fd(in_fd);
    return judge_open(have_in, have_ans);
}

bool drain_stdin() {
    const bool opened = ans.open_stdin();
    if (opened) ans.drain();
    const bool read = !opened || !ans.failed();
    ans.close();
    return read;
}

namespace {

char text_buffers[out_text::buffers][out_text::room];
int next_buffer = 0;

}  // namespace

out_text::out_text() : bytes_(text_buffers[next_buffer]) { next_buffer = (next_buffer + 1) % buffers; }

out_text& out_text::add(const char* s) {
    for (; *s != '\0'; ++s) put(*s);
    return *this;
}

out_text& out_text::add_xml(const char* s) {
    for (; *s != '\0'; ++s) {
        switch (*s) {
            case '&': add("&amp;"); break;
            case '<': add("&lt;"); break;
            case '>': add("&gt;"); break;
            case '"': add("&quot;"); break;
            default: put(*s);
        }
    }
    return *this;
}

out_text& out_text::add_number(std::int64_t n) {
    char digits[24];
    std::size_t k = 0;
    // Digit by digit from the magnitude, which can't overflow as unsigned.
    std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    do {
        digits[k++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (n < 0) add("-");
    while (k > 0) put(digits[--k]);
    return *this;
}

bool out_text::to_stream(int fd) const { return write_stream(fd, bytes_, size_); }
bool out_text::to_file(const char* path) const { return write_file(path, bytes_, size_); }

namespace {

// Room for a folder's path and a file name in it, kept off the stack: a
// judge may give the checker a stack of a few KiB.
char path_in[4096];

// Puts s at path_in[k..], NUL-terminated; false when it does not fit.
bool put_path(std::size_t& k, const char* s) {
    for (; *s != '\0'; ++s) {
        if (k + 1 >= sizeof path_in) return false;
        path_in[k++] = *s;
    }
    path_in[k] = '\0';
    return true;
}

}  // namespace

bool out_text::to_file_in(const char* dir, const char* name) const {
    std::size_t k = 0;
    if (!put_path(k, dir)) return false;
#if defined(_WIN32)
    const bool slash = k > 0 && (path_in[k - 1] == '/' || path_in[k - 1] == '\\');
#else
    // A backslash is a name's byte on POSIX, not a separator.
    const bool slash = k > 0 && path_in[k - 1] == '/';
#endif
    return put_path(k, slash ? "" : "/") && put_path(k, name) && to_file(path_in);
}
