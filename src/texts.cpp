// SPDX-License-Identifier: MIT
#include "texts.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstring>

#include "reasons.h"

namespace {

// How many bytes of a token a line quotes at most.
constexpr std::size_t few = 12;

// Only 1 takes the singular, so 0 reads as "0 letters".
const char* plural(std::int64_t n, const char* one, const char* many) { return n == 1 ? one : many; }

// One byte as it is quoted, into piece; gives its length.
std::size_t escape(unsigned char c, char (&piece)[8]) {
    static const char hex[] = "0123456789abcdef";
    std::size_t n = 0;
    if (c == '"' || c == '\\') {
        piece[n++] = '\\';
        piece[n++] = static_cast<char>(c);
    } else if (c == '\n' || c == '\t' || c == '\r') {
        piece[n++] = '\\';
        piece[n++] = c == '\n' ? 'n' : c == '\t' ? 't' : 'r';
    } else if (c >= 0x20 && c < 0x7f) {
        piece[n++] = static_cast<char>(c);
    } else {
        piece[n++] = '\\';
        piece[n++] = 'x';
        piece[n++] = hex[c >> 4];
        piece[n++] = hex[c & 0xf];
    }
    piece[n] = '\0';
    return n;
}

// The decimal digits of v, into digits (backwards from its end); gives
// where they start.
char* decimal(std::int64_t v, char (&digits)[24]) {
    char* at = digits + sizeof digits;
    // Negated as unsigned, so that the smallest value does not overflow.
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
        *--at = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) *--at = '-';
    return at;
}

// Appends to a message, cutting what does not fit.
class line {
public:
    // Starts writing at the beginning of the message, so use one line object per message: a second
    // one would overwrite what the first wrote.
    explicit line(message& m) : m_(m) {}

    // printf's %s, %c and %d (with the length modifiers of PRId32 and
    // PRId64), written here: printf's own frames would take kilobytes of a
    // stack that a judge may cap at 16 KiB.
    void add(const char* format, ...) {
        va_list args;
        va_start(args, format);
        for (const char* f = format; *f != '\0'; ++f) {
            if (*f != '%') {
                put(f, 1);
                continue;
            }
            ++f;
            int longs = 0;  // l, ll, or MinGW's I64
            for (;; ++f) {
                if (*f == 'l') {
                    ++longs;
                } else if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
                    longs = 2;
                    f += 2;
                } else if (f[0] == 'I' && f[1] == '3' && f[2] == '2') {
                    f += 2;
                } else {
                    break;
                }
            }
            if (*f == 's') {
                const char* text = va_arg(args, const char*);
                put(text, std::strlen(text));
            } else if (*f == 'c') {
                const char c = static_cast<char>(va_arg(args, int));
                put(&c, 1);
            } else if (*f == 'd') {
                const std::int64_t v = longs == 0   ? va_arg(args, int)
                                       : longs == 1 ? va_arg(args, long)
                                                    : va_arg(args, long long);
                char digits[24];
                const char* at = decimal(v, digits);
                put(at, static_cast<std::size_t>(digits + sizeof digits - at));
            } else if (*f == '%') {
                put(f, 1);
            } else {
                break;  // no other conversion is used
            }
        }
        va_end(args);
    }

    // Contestant bytes in double quotes: printable ASCII as it is, the rest
    // escaped, so that the line stays one line of text. At most room
    // characters go in, quotes included; a cut quote ends in "...".
    void quote(const unsigned char* p, std::size_t n, bool cut, std::size_t room) {
        char piece[8];
        std::size_t used = 2;
        std::size_t i = 0;
        for (; i < n; ++i) {
            const std::size_t k = escape(p[i], piece);
            const bool last = i + 1 == n && !cut;
            if (used + k + (last ? 0 : 3) > room) break;
            used += k;
        }
        add("\"");
        for (std::size_t j = 0; j < i; ++j) {
            escape(p[j], piece);
            add("%s", piece);
        }
        add(i < n || cut ? "...\"" : "\"");
    }
    void quote(unsigned char c) { quote(&c, 1, false, 8); }
    // The first of n token bytes at p (cut: the token goes on past them),
    // as many as fit before tail more characters.
    void quote_token(const unsigned char* p, std::size_t n, bool cut, std::size_t tail) {
        const std::size_t k = std::min(n, few);
        const std::size_t room = max_line > used_ + tail ? max_line - used_ - tail : 5;
        quote(p, k, cut || k < n, room);
    }
    // The first bytes of the token, as many as fit before tail more characters.
    void quote(const excerpt& e, std::size_t tail) { quote_token(e.bytes, e.size, e.cut, tail); }

private:
    // Appends n bytes of p, as many as fit before the closing zero.
    void put(const char* p, std::size_t n) {
        const std::size_t room = sizeof m_.text - 1 - used_;
        const std::size_t k = std::min(n, room);
        std::memcpy(m_.text + used_, p, k);
        used_ += k;
        m_.text[used_] = '\0';
    }

    message& m_;
    std::size_t used_ = 0;
};

}  // namespace


namespace {

const char* counted(std::int64_t n) { return n == 1 ? "letter is" : "letters are"; }

// The token's end, at v.length, for the jury.
void jury_end(line& out, const verdict& v) {
    // With 5 characters before the end, the end of the file reads "after character 5", while a
    // separator is itself character 6. When exact is false the length is only an upper bound,
    // hence "at or before".
    if (v.at_eof) {
        out.add("the answer ends %s character %" PRId64 ", %" PRId64 " counted", v.exact ? "after" : "at or before",
                v.length, v.total);
        return;
    }
    out.add("token ends %s character %" PRId64 " (", v.exact ? "at" : "at or before", v.length + 1);
    out.quote(v.first);
    // Further tokens are mentioned only when the end is exact.
    out.add("), %" PRId64 " counted%s", v.total, v.more && v.exact ? "; more tokens follow" : "");
}

}  // namespace

message explain(const verdict& v) {
    message m;
    line jury(m);
    switch (v.why) {
        case reason::palindrome:
            if (v.longer) {
                jury.add("a palindrome of the %" PRId64 " counted letters; the token goes on, unexamined",
                         v.total);
            } else {
                jury.add("a palindrome of %" PRId64 " %s, exactly the counted ones", v.total,
                         plural(v.total, "letter", "letters"));
            }
            break;
        case reason::minus_one:
            jury.add("-1: no palindrome exists, since %" PRId32 " letters have an odd count", v.odd);
            break;
        case reason::empty_answer:
            jury.add("an empty answer, and no letter is counted");
            break;
        case reason::nothing_examined:
            jury.add("no letter is counted, so none of the answer is examined");
            break;
        case reason::missing:
            jury.add("the answer is empty, but %" PRId64 " %s counted", v.total, counted(v.total));
            break;
        case reason::not_minus_one:
            jury.add("the answer must be -1 (%" PRId32 " letters have an odd count), but it is ", v.odd);
            jury.quote(v.head, 0);
            break;
        case reason::minus_one_possible:
            jury.add("-1, but a palindrome exists: %" PRId64 " %s counted, %s with an odd count", v.total,
                     counted(v.total), v.odd == 0 ? "none" : "1");
            break;
        case reason::too_short:
            jury_end(jury, v);
            break;
        case reason::not_a_letter:
            jury.add("character %" PRId64 " of the answer is ", v.at + 1);
            jury.quote(v.first);
            jury.add(", not a lowercase letter a..z");
            break;
        case reason::pair_differs:
            jury.add("not a palindrome: character %" PRId64 " is ", v.at + 1);
            jury.quote(v.first);
            jury.add(" but character %" PRId64 " is ", v.at2 + 1);
            jury.quote(v.second);
            break;
        case reason::tally_differs:
            jury.add("letter %c is used %" PRId64 " %s, but %" PRId32 " %s counted", 'a' + v.letter, v.tally,
                     plural(v.tally, "time", "times"), static_cast<std::int32_t>(v.count), v.count == 1 ? "is" : "are");
            break;
        case reason::unexplained:
            jury.add("not a palindrome of the counted letters");
            break;
        case reason::unreadable:
            jury.add("the answer could not be read");
            break;
    }
    return m;
}

// Every fact here is read from the head, which holds the same bytes
// whatever the test: the verdict is the one thing the test adds. A -1
// rejected means a palindrome exists (the counts admit one, and not the
// empty one), so that much is the verdict's to say.
message tell_contestant(const answer_head& h, bool accepted) {
    message m;
    line you(m);
    if (accepted) {
        you.add("your output is correct");
        return m;
    }
    if (!h.token) {
        you.add("your output is empty");
        return m;
    }
    const std::size_t k = h.size;
    const unsigned char* p = h.bytes;
    // The token's bytes in the head, and whether it ends there: on a
    // whitespace byte, or where the answer ends.
    std::size_t len = 0;
    while (len < k && !is_space(p[len])) ++len;
    const bool ends = len < k || k < sizeof h.bytes;
    // A leading number whose digits end within the head reads the same
    // whatever follows.
    std::size_t digits = p[0] == '+' || p[0] == '-' ? 1 : 0;
    const bool number = digits < len && is_digit(p[digits]);
    while (digits < len && is_digit(p[digits])) ++digits;
    std::size_t letters = 0;
    while (letters < len && is_letter(p[letters])) ++letters;

    message said;
    line fact(said);
    if (reads_minus_one(p, k)) {
        fact.add(" reads as -1, but a palindrome exists");
    } else if (number && (digits < k || k < sizeof h.bytes)) {
        fact.add(" reads as a number other than -1");
    } else if (letters < len) {
        fact.add(": character %d is ", static_cast<int>(letters) + 1);
        fact.quote(p[letters]);
        fact.add(", not a lowercase letter a..z");
    } else if (ends) {
        fact.add(": %d lowercase %s, then ", static_cast<int>(len), len == 1 ? "letter" : "letters");
        if (len < k) fact.quote(p[len]);
        else fact.add("the end of the output");
    } else {
        fact.add(": its first %d characters are lowercase letters", static_cast<int>(len));
    }
    you.add("your output ");
    you.quote_token(p, len, !ends, std::strlen(said.text));
    you.add("%s", said.text);
    return m;
}

message explain(const letter_counts& c) {
    message m;
    line out(m);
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
            if (c.fault_letter < 0) out.add("the test input's counts sum to %" PRId64 ", above 2147483647", c.total);
            else out.add("the test input counts letter %c more than 2147483647 times", letter);
            break;
    }
    return m;
}
