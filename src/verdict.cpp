/*
 * Turns a verdict, or a fault found in the letter counts, into one line of English. Each explain()
 * wraps a zeroed message in a line, and the switch case for the reason or fault appends its pieces
 * in reading order: fixed text and numbers through add(), contestant bytes through quote(), which
 * itself builds on add(). The line writes straight into the message, so no step is needed to
 * finish the text.
 */
#include "verdict.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Appends to a message, cutting what does not fit.
class line {
public:
    explicit line(message& m) : m_(m) {}

    void add(const char* format, ...) {
        // The last of the 128 bytes is kept for the NUL, so once 127 characters are used, later
        // pieces are dropped whole.
        if (used_ >= sizeof m_.text - 1) return;
        va_list args;
        va_start(args, format);
        // Writing starts on the NUL of the previous piece, which joins the two.
        const int n = std::vsnprintf(m_.text + used_, sizeof m_.text - used_, format, args);
        va_end(args);
        // vsnprintf returns the length the piece would have had uncut. With used_ at 120 and a
        // piece of 20, 7 characters fit and used_ becomes 127, not 140. A negative result, an
        // error, leaves used_ as it was.
        if (n > 0) used_ = std::min(sizeof m_.text - 1, used_ + static_cast<std::size_t>(n));
    }

    // Contestant bytes in double quotes: printable ASCII as it is, the rest
    // escaped, so that the line stays one line of text.
    void quote(const unsigned char* p, std::size_t n, bool cut) {
        add("\"");
        for (std::size_t i = 0; i < n; ++i) {
            // Unsigned, so that a byte such as 0xe1 prints as \xe1 and not sign-extended.
            const unsigned char c = p[i];
            // Tested before the printable range, which also holds these two; unescaped, a quote
            // would look like the end of the quotation.
            if (c == '"' || c == '\\') add("\\%c", c);
            else if (c == '\n') add("\\n");
            else if (c == '\t') add("\\t");
            else if (c == '\r') add("\\r");
            else if (c >= 0x20 && c < 0x7f) add("%c", c);
            else add("\\x%02x", c);
        }
        add(cut ? "...\"" : "\"");
    }
    void quote(unsigned char c) { quote(&c, 1, false); }

private:
    message& m_;
    // Characters written so far, without the NUL; at most 127.
    std::size_t used_ = 0;
};

const char* plural(std::int64_t n, const char* one, const char* many) { return n == 1 ? one : many; }

}  // namespace

message explain(const verdict& v) {
    message m;
    line out(m);
    switch (v.why) {
        case reason::palindrome:
            out.add("a palindrome of %" PRId64 " %s, exactly the counted ones", v.total, plural(v.total, "letter", "letters"));
            break;
        case reason::minus_one:
            out.add("-1: no palindrome exists, since %" PRId32 " letters have an odd count", v.odd);
            break;
        case reason::empty_answer:
            out.add("an empty answer, and no letter is counted");
            break;
        case reason::nothing_examined:
            out.add("no letter is counted, so none of the answer is examined");
            break;
        case reason::missing:
            out.add("the answer is empty, but %" PRId64 " %s counted", v.total, plural(v.total, "letter is", "letters are"));
            break;
        case reason::not_minus_one:
            // The plural is fixed: a palindrome is impossible only when two or more letters have
            // an odd count.
            out.add("no palindrome exists (%" PRId32 " letters have an odd count), so the answer must be -1, but it is ",
                    v.odd);
            out.quote(v.head.bytes, v.head.size, v.head.cut);
            break;
        case reason::too_short:
            out.add("the answer is %" PRId64 " %s long, shorter than the %" PRId64 " letters counted", v.length,
                    plural(v.length, "character", "characters"), v.total);
            break;
        case reason::not_a_letter:
            out.add("character %" PRId64 " of the answer is ", v.at + 1);
            out.quote(v.first);
            out.add(", not a letter a..z");
            break;
        case reason::pair_differs:
            // With at 0 and at2 2, as for "abb", this names characters 1 and 3.
            out.add("not a palindrome: character %" PRId64 " is ", v.at + 1);
            out.quote(v.first);
            out.add(" but character %" PRId64 " is ", v.at2 + 1);
            out.quote(v.second);
            break;
        case reason::tally_differs:
            out.add("letter %c is used %" PRId64 " %s, but %" PRId32 " %s counted", 'a' + v.letter, v.tally,
                    plural(v.tally, "time", "times"), static_cast<std::int32_t>(v.count), v.count == 1 ? "is" : "are");
            break;
        case reason::unexplained:
            out.add("not a palindrome of the counted letters");
            break;
        case reason::unreadable:
            out.add("the answer could not be read");
            break;
    }
    return m;
}

message explain(const letter_counts& c) {
    message m;
    line out(m);
    // Meaningful only when fault_letter is 0 or more; the cases that print it rely on that.
    const auto letter = static_cast<char>('a' + c.fault_letter);
    switch (c.fault) {
        case test_fault::none:
            out.add("the test input is sound");
            break;
        case test_fault::too_few:
            out.add("the test input holds %d %s, not 26", c.read, plural(c.read, "count", "counts"));
            break;
        case test_fault::negative:
            out.add("the test input counts letter %c %" PRId32 " times, below 0", letter,
                    c.cnt[static_cast<std::size_t>(c.fault_letter)]);
            break;
        case test_fault::too_large:
            // A negative fault_letter means that the sum is too large, not one letter's count, so
            // there is no letter to name.
            if (c.fault_letter < 0) out.add("the test input's counts sum to %" PRId64 ", above 2147483647", c.total);
            else out.add("the test input counts letter %c more than 2147483647 times", letter);
            break;
    }
    return m;
}
