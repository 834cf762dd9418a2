// SPDX-License-Identifier: MIT
// Judges one answer as a Mooshak 2 dynamic corrector:
// corrector PROBLEM OBTAINED, from the command line $problem $obtained.
// Mooshak tells a corrector no test input, so it is found as Mooshak lays
// a test out: OBTAINED is SUBMISSION/.TEST.obtained for the problem's test
// TEST, whose input file is named by the "set input" line of
// PROBLEM/tests/TEST/.data.tcl; a student's own test, in0.txt, has its
// output beside it as out0.txt. Exit 0 accepted, 2 wrong answer, 13 when
// the test is broken or can't be found (Mooshak's Requires Reevaluation).
// Standard error joins the test's observations, which the student may be
// shown, so it gets the contestant's text; the jury's goes to standard
// output, which Mooshak writes to its log.

#include <cstddef>
#include <cstring>

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_mooshak");

namespace {

constexpr int accepted_status = 0;
constexpr int wrong_answer_status = 2;
constexpr int reevaluation_status = 13;

constexpr std::size_t path_size = 4096;

// A path put together from pieces; false once it no longer fits.
struct path_text {
    char bytes[path_size] = {};
    std::size_t size = 0;
    bool fits = true;

    path_text& add(const char* p, std::size_t n) {
        if (size + n >= sizeof bytes) {
            fits = false;
            return *this;
        }
        std::memcpy(bytes + size, p, n);
        size += n;
        bytes[size] = '\0';
        return *this;
    }
    path_text& add(const char* s) { return add(s, std::strlen(s)); }
};

path_text data_path;
path_text input_path;
unsigned char data_bytes[1 << 16];

bool is_tcl_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_tcl_word(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The value of the last "set input VALUE" line in the n bytes at p, read as
// Mooshak reads its data files: lines end at \n, \r or \r\n, and a line
// ^\s*set\s+(\w+)\s+\{?(.*?)\}?$ gives VALUE without one opening brace and
// one closing brace. False when there is no such line.
bool input_value(const unsigned char* p, std::size_t n, const unsigned char** value, std::size_t* size) {
    bool found = false;
    std::size_t i = 0;
    while (i < n) {
        std::size_t end = i;
        while (end < n && p[end] != '\n' && p[end] != '\r') ++end;
        std::size_t at = i;
        while (at < end && is_tcl_space(p[at])) ++at;
        const char set[] = "set";
        const char input[] = "input";
        if (end - at > 3 && std::memcmp(p + at, set, 3) == 0 && is_tcl_space(p[at + 3])) {
            at += 3;
            while (at < end && is_tcl_space(p[at])) ++at;
            std::size_t name = at;
            while (at < end && is_tcl_word(p[at])) ++at;
            if (at - name == 5 && std::memcmp(p + name, input, 5) == 0 && at < end && is_tcl_space(p[at])) {
                while (at < end && is_tcl_space(p[at])) ++at;
                std::size_t last = end;
                if (at < last && p[at] == '{') ++at;
                if (last > at && p[last - 1] == '}') --last;
                *value = p + at;
                *size = last - at;
                found = true;
            }
        }
        i = end + 1;  // past the \n or \r: the empty line a \r\n leaves matches nothing
    }
    return found;
}

bool ends_with(const char* s, std::size_t n, const char* tail) {
    const std::size_t t = std::strlen(tail);
    return n >= t && std::memcmp(s + n - t, tail, t) == 0;
}

// The test input's path for the output at obtained, or nullptr with why in
// *why (a contestant-safe text: it names no file of the jury's).
const char* find_input(const char* problem, const char* obtained, const char** why) {
    const char* base = std::strrchr(obtained, '/');
    base = base == nullptr ? obtained : base + 1;
    const std::size_t n = std::strlen(base);
    const std::size_t dir = static_cast<std::size_t>(base - obtained);
    // A student's own test: inN.txt beside outN.txt.
    if (n > 7 && std::memcmp(base, "out", 3) == 0 && ends_with(base, n, ".txt")) {
        bool digits = true;
        for (std::size_t i = 3; i < n - 4; ++i) digits = digits && base[i] >= '0' && base[i] <= '9';
        if (digits) {
            input_path.add(obtained, dir).add("in").add(base + 3);
            if (!input_path.fits) *why = "the path of the test is too long";
            return input_path.fits ? input_path.bytes : nullptr;
        }
    }
    if (n < 1 + 1 + 9 || base[0] != '.' || !ends_with(base, n, ".obtained")) {
        *why = "the output is not named as Mooshak names a test's";
        return nullptr;
    }
    data_path.add(problem).add("/tests/").add(base + 1, n - 1 - 9);
    const std::size_t test_dir = data_path.size;
    data_path.add("/.data.tcl");
    if (!data_path.fits) {
        *why = "the path of the test is too long";
        return nullptr;
    }
    os_file f;
    std::size_t size = 0;
    bool read = f.open(data_path.bytes);
    while (read && size < sizeof data_bytes) {
        const std::ptrdiff_t got = f.read(data_bytes + size, sizeof data_bytes - size);
        if (got <= 0) {
            read = got == 0;
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    f.close();
    const unsigned char* value = nullptr;
    std::size_t value_size = 0;
    if (!read || size == sizeof data_bytes || !input_value(data_bytes, size, &value, &value_size) ||
        value_size == 0) {
        *why = "the test's data can't be read";
        return nullptr;
    }
    // Mooshak resolves the name in the test's folder; an absolute one stands.
    if (value[0] != '/') input_path.add(data_path.bytes, test_dir).add("/");
    input_path.add(reinterpret_cast<const char*>(value), value_size);
    if (!input_path.fits || std::memchr(value, '\0', value_size) != nullptr) {
        *why = "the test's data can't be read";
        return nullptr;
    }
    return input_path.bytes;
}

int judge_error(const char* contestant, const char* jury) {
    out_text().add("judge error: ").add(contestant).add("\n").to_stream(2);
    out_text().add("judge error: ").add(jury).add("\n").to_stream(1);
    return reevaluation_status;
}

}  // namespace

int main(int argc, char** argv) {
    quiet_writes();
    if (argc < 3) {
        out_text().add("judge error: this test can't be judged\n").to_stream(2);
        out_text().add("judge error: usage: corrector $problem $obtained; ").add(checker_id).add("\n").to_stream(1);
        return reevaluation_status;
    }
    const char* why = nullptr;
    const char* input = find_input(argv[1], argv[2], &why);
    if (input == nullptr) return judge_error(why, why);
    const judgement& j = judge(input, argv[2]);
    if (j.result == outcome::failed) return judge_error(j.contestant.text, j.jury.text);
    out_text().add(j.contestant).add("\n").to_stream(2);
    out_text().add(j.jury).add("\n").to_stream(1);
    return j.result == outcome::accepted ? accepted_status : wrong_answer_status;
}
