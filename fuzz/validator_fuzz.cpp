// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the validator's check as a test input, from a
// regular file and from a pipe, and holds it to the exact form worked out
// another way (split at spaces, on std::string), to the checker's own
// reading of the counts (every accepted input is read by read_counts
// without a fault, to the same counts), and to its reason (the byte it
// names is the byte there, and the line is short printable ASCII).
//
// The first byte picks the limits (bits 0-2 --max-count, bits 3-5
// --max-total, from a small table) and bit 6 how the rest is used:
//   0  the rest is the test input as it is;
//   1  26 counts from 26 bytes, written in the exact form, then one edit
//      (from the next 3 bytes: a byte replaced, inserted or removed, or
//      none) so that valid inputs and near misses are common.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "input_file.h"
#include "letter_counts.h"
#include "test_format.h"
#include "fuzz_files.h"

namespace {

input_file in;

format_check check(const std::string& bytes, const format_limits& lim, bool piped) {
    const int fd = piped ? pipe_file(bytes) : memory_file(bytes);
    if (!in.open(fd_path(fd).c_str())) abort();
    close(fd);
    const format_check c = check_format(in, lim);
    in.close();
    return c;
}

letter_counts counts_of(const std::string& bytes) {
    const int fd = memory_file(bytes);
    if (!in.open(fd_path(fd).c_str())) abort();
    close(fd);
    letter_counts c;
    if (!read_counts(in, c)) abort();
    in.close();
    return c;
}

// The exact form, the plain way: one '\n', at the end; 26 fields between
// single spaces; each a digit run without a leading zero, within the limits.
bool valid_form(const std::string& s, const format_limits& lim, std::vector<std::int64_t>& values) {
    if (s.empty() || s.back() != '\n' || s.find('\n') != s.size() - 1) return false;
    const std::string body = s.substr(0, s.size() - 1);
    std::vector<std::string> fields(1);
    for (const char ch : body) {
        if (ch == ' ') fields.emplace_back();
        else fields.back() += ch;
    }
    if (fields.size() != 26) return false;
    std::int64_t sum = 0;
    for (const std::string& f : fields) {
        if (f.empty() || f.size() > 10 || (f[0] == '0' && f.size() > 1)) return false;
        for (const char ch : f) {
            if (ch < '0' || ch > '9') return false;
        }
        const std::int64_t v = std::stoll(f);
        if (v > lim.max_count) return false;
        sum += v;
        values.push_back(v);
    }
    return sum <= lim.max_total;
}

// The reason must point at what is really there.
bool names_the_byte(const format_check& c, const std::string& s) {
    switch (c.fault) {
        case format_fault::not_a_digit:
        case format_fault::not_a_space:
        case format_fault::not_a_newline:
        case format_fault::after_newline:
            if (c.at < 1 || c.at > static_cast<std::int64_t>(s.size()) + 1) return false;
            if (c.byte < 0) return c.at == static_cast<std::int64_t>(s.size()) + 1;
            return static_cast<unsigned char>(s[static_cast<std::size_t>(c.at - 1)]) == c.byte;
        case format_fault::leading_zero:
            return c.at >= 1 && c.at < static_cast<std::int64_t>(s.size()) && s[static_cast<std::size_t>(c.at - 1)] == '0';
        case format_fault::empty: return s.empty();
        case format_fault::count_over: return c.value > c.limit;
        case format_fault::total_over: return c.value > c.limit;
        case format_fault::none:
        case format_fault::unreadable: break;
    }
    return c.fault == format_fault::none;
}

const std::int64_t limit_table[8] = {INT32_MAX, 0, 1, 9, 10, 1000, INT32_MAX - 1, 2147483600};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t how = data[0];
    format_limits lim;
    lim.max_count = limit_table[how & 7];
    lim.max_total = limit_table[(how >> 3) & 7];
    std::string s(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((how & 0x40) != 0) {
        if (s.size() < 29) return 0;
        std::string line;
        for (std::size_t i = 0; i < 26; ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            // Mostly small, sometimes near the 32-bit bound.
            const std::int64_t v = b < 0xf0 ? b % 12 : INT32_MAX - (0xff - b);
            line += std::to_string(v) + (i < 25 ? " " : "\n");
        }
        const auto op = static_cast<unsigned char>(s[26]);
        const std::size_t at = static_cast<unsigned char>(s[27]) % (line.size() + 1);
        const char ch = s[28];
        if (op % 4 == 1 && at < line.size()) line[at] = ch;
        if (op % 4 == 2) line.insert(at, 1, ch);
        if (op % 4 == 3 && at < line.size()) line.erase(at, 1);
        s = line;
    }

    const format_check c = check(s, lim, false);
    const format_check p = check(s, lim, true);
    if (c.fault != p.fault || c.at != p.at || c.byte != p.byte || c.value != p.value) abort();
    if (c.fault == format_fault::unreadable) abort();

    std::vector<std::int64_t> values;
    if (c.valid() != valid_form(s, lim, values)) abort();
    if (!names_the_byte(c, s)) abort();

    const format_line l = explain_format(c);
    if (l.size == 0 || l.size > 80 || std::strlen(l.text) != l.size) abort();
    for (std::size_t i = 0; i < l.size; ++i) {
        if (l.text[i] < 0x20 || l.text[i] > 0x7e) abort();
    }

    // Accepted by the validator: read by the checker without a fault, to the same counts.
    const letter_counts k = counts_of(s);
    if (c.valid()) {
        if (k.fault != test_fault::none || k.total != c.value) abort();
        for (std::size_t i = 0; i < 26; ++i) {
            if (k.cnt[i] != values[i]) abort();
        }
    }
    // Broken for the checker: refused by the validator.
    if (k.fault != test_fault::none && c.valid()) abort();
    return 0;
}
