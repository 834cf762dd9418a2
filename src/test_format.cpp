// SPDX-License-Identifier: MIT
#include "test_format.h"

#include <cstring>

#include "os_file.h"

namespace {

// Where a check stopped, for check_format's early returns.
format_check fault_at(format_fault f, int integer, std::int64_t at, int byte) {
    // Facts not passed here keep the defaults of format_check. Only the two limit faults fill in
    // more, count_over its value, cut and limit, total_over its value and limit.
    format_check c;
    c.fault = f;
    c.integer = integer;
    c.at = at;
    c.byte = byte;
    return c;
}

// Builds a format_line, cutting what does not fit; no printf, so it needs
// next to no stack.
class line_out {
public:
    // Keeps a reference, so the line must outlive this object. Text is appended from l.size on.
    explicit line_out(format_line& l) : l_(l) {}

    void add(const char* s) {
        for (; *s != '\0'; ++s) put(*s);
    }
    void add(std::int64_t n) {
        // A 64-bit value has at most 20 decimal digits, so 24 places are enough; they are filled
        // lowest digit first and put out in reverse.
        char digits[24];
        int k = 0;
        // Negating in unsigned arithmetic keeps the lowest int64_t defined: its magnitude, 2^63,
        // doesn't fit the signed type.
        std::uint64_t u = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        // The body runs once even for 0, which so gives the digit 0 and not an empty string.
        do {
            digits[k++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (n < 0) put('-');
        while (k > 0) put(digits[--k]);
    }
    // A byte as the reasons name it: the usual separators by name, any
    // other byte in double quotes.
    void add_byte(int b) {
        // Expects a real byte, not the negative value that marks the end of the file;
        // explain_format tests for that first wherever it can occur.
        if (b == ' ') return add("a space");
        if (b == '\t') return add("a tab");
        if (b == '\n') return add("a newline");
        put('"');
        add_escaped(b);
        put('"');
    }
    // A byte as the checker quotes answers: printable ASCII as it is, the
    // rest escaped, so that the line stays one line of text.
    void add_escaped(int b) {
        // Escaped because the text stands in double quotes: a bare quote would look like the
        // closing one, a bare backslash like the start of an escape.
        if (b == '"' || b == '\\') {
            put('\\');
            put(static_cast<char>(b));
        } else if (b == '\n') {
            add("\\n");
        } else if (b == '\t') {
            add("\\t");
        } else if (b == '\r') {
            add("\\r");
        } else if (b >= 0x20 && b < 0x7f) {
            put(static_cast<char>(b));
        } else {
            const char* hex = "0123456789abcdef";
            add("\\x");
            // High half first: byte 200 is 12 * 16 + 8, so it comes out as \xc8.
            put(hex[(b >> 4) & 15]);
            put(hex[b & 15]);
        }
    }

private:
    void put(char ch) {
        // One place is kept for the terminator, so size never passes sizeof text - 1.
        // say_format_line relies on that bound for its copy. What comes after a full line is
        // dropped byte by byte, so an escape may be cut in the middle.
        if (l_.size + 1 >= sizeof l_.text) return;
        l_.text[l_.size++] = ch;
        l_.text[l_.size] = '\0';
    }

    format_line& l_;
};

}  // namespace

// One forward pass that looks at a byte with peek and consumes it with skip only once accepted, so
// the first fault met is the one returned. Positions are counted from 1: the byte being looked at
// is pos + 1, the last one consumed is pos.
format_check check_format(input_file& in, const format_limits& lim) {
    std::int64_t pos = 0;  // bytes consumed so far
    std::int64_t sum = 0;
    for (int k = 1; k <= 26; ++k) {
        int c = in.peek();
        // A negative peek means the end or a read error, so failed() is asked first; otherwise an
        // error on the first byte would be reported as an empty file.
        if (c < 0 && in.failed()) return fault_at(format_fault::unreadable, k, pos + 1, c);
        if (c < 0 && pos == 0) return fault_at(format_fault::empty, k, 1, c);
        if (!is_digit(c)) return fault_at(format_fault::not_a_digit, k, pos + 1, c);
        const bool zero = c == '0';
        std::int64_t value = 0;  // at most max_count before each step, so it can't overflow
        do {
            value = value * 10 + (c - '0');
            in.skip();
            ++pos;
            c = in.peek();
            // pos already counts the zero, so it is the zero's own position. For "3 07" the zero
            // is byte 3 and the 7 behind it triggers the fault. A lone 0 passes.
            if (zero && is_digit(c)) return fault_at(format_fault::leading_zero, k, pos, '0');
            // Tested after each digit, which keeps value small however long the run is. With a
            // limit of 100, "1234" stops at 123 with the 4 still ahead, so cut is set and the
            // message says that it begins 123.
            if (value > lim.max_count) {
                // Decided: the rest of a long digit run is not read.
                format_check r = fault_at(format_fault::count_over, k, pos, c);
                r.value = value;
                r.cut = is_digit(c);
                r.limit = lim.max_count;
                return r;
            }
        } while (is_digit(c));
        sum += value;  // each at most 2^31 - 1, 26 of them: no overflow
        // Comes before the separator is judged, so a total over the limit is reported even when a
        // wrong byte or the end of the file follows the integer.
        if (sum > lim.max_total) {
            format_check r = fault_at(format_fault::total_over, k, pos, c);
            r.value = sum;
            r.limit = lim.max_total;
            return r;
        }
        // Keeps a read error right after the digits from being taken for a file that ends there.
        if (c < 0 && in.failed()) return fault_at(format_fault::unreadable, k, pos + 1, c);
        const int want = k < 26 ? int{' '} : int{'\n'};
        if (c != want) return fault_at(k < 26 ? format_fault::not_a_space : format_fault::not_a_newline, k, pos + 1, c);
        in.skip();
        ++pos;
    }
    // All 26 integers and the newline are consumed here; only the end of the file may follow, and
    // again a read error must be told from it.
    const int c = in.peek();
    if (c >= 0) return fault_at(format_fault::after_newline, 26, pos + 1, c);
    if (in.failed()) return fault_at(format_fault::unreadable, 26, pos + 1, c);
    format_check ok;
    ok.fault = format_fault::none;
    ok.value = sum;
    return ok;
}

format_line explain_format(const format_check& c) {
    format_line l;
    line_out out(l);
    switch (c.fault) {
        case format_fault::none:
            out.add("26 counts summing to ");
            out.add(c.value);
            out.add(", in the exact form");
            break;
        case format_fault::unreadable:
            out.add("the test input can't be read");
            break;
        case format_fault::empty:
            out.add("the file is empty, not 26 integers on one line");
            break;
        case format_fault::not_a_digit:
            // Here at is one past the last byte, hence the - 1. For a file holding just "5 " at is
            // 3, and the message says it ends after byte 2, where integer 2 should start.
            if (c.byte < 0) {
                out.add("the file ends after byte ");
                out.add(c.at - 1);
                out.add(", where integer ");
                out.add(c.integer);
                out.add(" should start");
            } else if (c.byte == '+' || c.byte == '-') {
                out.add("integer ");
                out.add(c.integer);
                out.add(" has a sign: byte ");
                out.add(c.at);
                out.add(" is ");
                out.add_byte(c.byte);
            } else {
                out.add("byte ");
                out.add(c.at);
                out.add(" is ");
                out.add_byte(c.byte);
                out.add(", not a digit: integer ");
                out.add(c.integer);
                out.add(" should start there");
            }
            break;
        case format_fault::leading_zero:
            out.add("integer ");
            out.add(c.integer);
            out.add(" has a leading zero (byte ");
            out.add(c.at);
            out.add(")");
            break;
        case format_fault::not_a_space:
            // A negative byte can only be the end of the file, since check_format returns
            // unreadable before it compares separators.
            if (c.byte < 0) {
                out.add("the file ends after integer ");
                out.add(c.integer);
                out.add(", not 26");
            } else if (c.byte == '\n') {
                out.add("the line ends after integer ");
                out.add(c.integer);
                out.add(", not 26 (byte ");
                out.add(c.at);
                out.add(" is a newline)");
            } else {
                out.add("byte ");
                out.add(c.at);
                out.add(" is ");
                out.add_byte(c.byte);
                out.add(", not a space after integer ");
                out.add(c.integer);
            }
            break;
        case format_fault::not_a_newline:
            if (c.byte < 0) {
                out.add("the file ends without a newline after integer 26");
            } else {
                out.add("byte ");
                out.add(c.at);
                out.add(" is ");
                out.add_byte(c.byte);
                out.add(", not the newline after integer 26");
            }
            break;
        case format_fault::after_newline:
            out.add("byte ");
            out.add(c.at);
            out.add(" is ");
            out.add_byte(c.byte);
            out.add(" after the final newline, not the end of the file");
            break;
        case format_fault::count_over:
            out.add("integer ");
            out.add(c.integer);
            // A cut value is only the leading digits of the integer, so it is shown as a beginning
            // and not as the number itself.
            if (c.cut) {
                out.add(" is over --max-count ");
                out.add(c.limit);
                out.add(" (it begins ");
                out.add(c.value);
                out.add("...)");
            } else {
                out.add(" is ");
                out.add(c.value);
                out.add(", over --max-count ");
                out.add(c.limit);
            }
            break;
        case format_fault::total_over:
            out.add("the counts ");
            // At integer 26 the sum covers the whole line, so the partial range is left out.
            if (c.integer < 26) {
                out.add("up to integer ");
                out.add(c.integer);
                out.add(" ");
            }
            out.add("sum to ");
            out.add(c.value);
            out.add(", over --max-total ");
            out.add(c.limit);
            break;
    }
    return l;
}

// Gives how many arguments were used, 2 for a flag and its value, 0 for an unknown flag, or -1 for
// a missing or bad value. lim changes only on success, why is written only on failure. i must be a
// valid index into argv.
int take_limit(int argc, char** argv, int i, format_limits& lim, format_line& why) {
    std::int64_t* target = nullptr;
    if (std::strcmp(argv[i], "--max-count") == 0) target = &lim.max_count;
    else if (std::strcmp(argv[i], "--max-total") == 0) target = &lim.max_total;
    line_out out(why);
    if (target == nullptr) {
        out.add("unknown flag \"");
        // After the loop k is at the terminator or at the first byte left out, which decides
        // whether the dots are added.
        std::size_t k = 0;
        for (; k < 24 && argv[i][k] != '\0'; ++k) out.add_escaped(static_cast<unsigned char>(argv[i][k]));
        out.add(argv[i][k] != '\0' ? "...\"" : "\"");
        return 0;
    }
    if (i + 1 >= argc) {
        out.add(argv[i]);
        out.add(" needs a value");
        return -1;
    }
    const char* text = argv[i + 1];
    std::int64_t n = 0;
    // An empty value has no digit for the loop to refuse, so it is refused here.
    bool good = *text != '\0';
    // n is at most INT32_MAX before each step, so ten times it plus a digit fits 64 bits.
    // "2147483648" fails at its last digit; a sign fails at once, while leading zeros are
    // accepted.
    for (const char* p = text; good && *p != '\0'; ++p) {
        // Past the bound already: the rest of a long digit run can't bring it back.
        good = is_digit(*p) && (n = n * 10 + (*p - '0')) <= INT32_MAX;
    }
    if (!good) {
        out.add(argv[i]);
        out.add(" needs a whole number 0..2147483647, not \"");
        // The value as given, cut short so that the line stays short.
        std::size_t k = 0;
        // An escaped byte takes up to four characters, so six bytes add at most 24.
        for (; k < 6 && text[k] != '\0'; ++k) out.add_escaped(static_cast<unsigned char>(text[k]));
        out.add(text[k] != '\0' ? "...\"" : "\"");
        return -1;
    }
    *target = n;
    return 2;
}

namespace {

// The line and its newline, in static storage: a small stack is no place
// for it.
char said_line[sizeof format_line{}.text + 1];

}  // namespace

void say_format_line(const format_line& l) {
    // The newline replaces the terminator, which isn't copied, so line and newline go out in one
    // write_stream call. Each call overwrites said_line.
    std::memcpy(said_line, l.text, l.size);
    said_line[l.size] = '\n';
    write_stream(2, said_line, l.size + 1);
}
