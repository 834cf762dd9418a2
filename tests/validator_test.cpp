// SPDX-License-Identifier: MIT
// The test input validators, run as their judges run them: the input on
// standard input (task-maker: a file named by the first argument), the
// flags as arguments. Every row goes through each program, 16_validator
// (testlib: 0 valid, 3 invalid or a bad flag), 16_validator_kattis (CLICS:
// 42 valid, 43 invalid, 1 a bad flag), 16_validator_taskmaker (0 valid, 1
// invalid, 2 a bad flag) and, where it has no flags, 16_validator_ejudge
// (0 valid, 1 invalid), and checks the status and the reason's words. Then the validator against the
// checker's own reading of the counts, over the verdict table.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "input_file.h"
#include "letter_counts.h"
#include "test_files.h"
#include "test_format.h"
#include "verdict_table.h"

namespace {

using namespace std::string_literals;
using strings = std::vector<std::string>;

// 26 integers, the given ones first and zeros after, in the exact form.
std::string line_of(const strings& first) {
    std::string s;
    for (std::size_t i = 0; i < 26; ++i) s += (i < first.size() ? first[i] : "0") + (i < 25 ? " " : "\n");
    return s;
}
const std::string zeros = line_of({});

enum class expect { valid, invalid, bad_flag, unknown_flag };

struct row {
    const char* name;
    std::string input;
    strings args;
    expect result;
    strings says = {};  // words of the reason, when there is one
};

// gtest prints a row by its name, not its bytes.
void PrintTo(const row& r, std::ostream* os) { *os << r.name; }

const std::vector<row>& rows() {
    static const std::vector<row> all = {
        // Valid, at the default limits and at the flags' bounds.
        {"zeros", zeros, {}, expect::valid},
        {"counts", counts({{'a', 2}, {'b', 1}, {'z', 10}}), {}, expect::valid},
        {"largest_count", line_of({"2147483647"}), {}, expect::valid},
        {"sum_at_the_largest_total", line_of({"2147483646", "1"}), {}, expect::valid},
        {"at_max_count", line_of({"5", "5"}), {"--max-count", "5"}, expect::valid},
        {"at_max_total", line_of({"3", "4"}), {"--max-total", "7"}, expect::valid},
        {"both_flags_at_zero", zeros, {"--max-count", "0", "--max-total", "0"}, expect::valid},
        {"flags_at_their_largest", line_of({"2147483647"}), {"--max-count", "2147483647", "--max-total", "2147483647"},
         expect::valid},

        // Every other shape of a line is refused, with where and what.
        {"empty_file", "", {}, expect::invalid, {"the file is empty"}},
        {"tab", "0\t" + zeros.substr(2), {}, expect::invalid, {"byte 2 is a tab, not a space after integer 1"}},
        {"two_spaces", "0  " + zeros.substr(2), {}, expect::invalid,
         {"byte 3 is a space, not a digit", "integer 2"}},
        {"leading_space", " " + zeros, {}, expect::invalid, {"byte 1 is a space, not a digit", "integer 1"}},
        {"crlf", zeros.substr(0, 51) + "\r\n", {}, expect::invalid,
         {"byte 52 is \"\\r\", not the newline after integer 26"}},
        {"trailing_space", zeros.substr(0, 51) + " \n", {}, expect::invalid,
         {"byte 52 is a space, not the newline after integer 26"}},
        {"no_final_newline", zeros.substr(0, 51), {}, expect::invalid, {"ends without a newline after integer 26"}},
        {"blank_line_after", zeros + "\n", {}, expect::invalid,
         {"byte 53 is a newline after the final newline"}},
        {"byte_after_newline", zeros + "x", {}, expect::invalid, {"byte 53 is \"x\" after the final newline"}},
        {"27_integers", zeros.substr(0, 51) + " 0\n", {}, expect::invalid,
         {"byte 52 is a space, not the newline after integer 26"}},
        {"25_integers", zeros.substr(0, 49) + "\n", {}, expect::invalid,
         {"the line ends after integer 25, not 26", "byte 50"}},
        {"ends_after_a_space", "0 0 ", {}, expect::invalid, {"ends after byte 4", "integer 3 should start"}},
        {"ends_mid_line", "0 7", {}, expect::invalid, {"the file ends after integer 2, not 26"}},
        {"plus", line_of({"+1"}), {}, expect::invalid, {"integer 1 has a sign", "\"+\""}},
        {"minus_zero", line_of({"0", "-0"}), {}, expect::invalid, {"integer 2 has a sign: byte 3 is \"-\""}},
        {"leading_zeros", line_of({"1", "1", "007"}), {}, expect::invalid, {"integer 3 has a leading zero (byte 5)"}},
        {"double_zero", line_of({"00"}), {}, expect::invalid, {"integer 1 has a leading zero"}},
        {"decimal_point", line_of({"1.0"}), {}, expect::invalid, {"byte 2 is \".\", not a space after integer 1"}},
        {"zero_byte", "0 \0"s + zeros.substr(3), {}, expect::invalid, {"byte 3 is \"\\x00\", not a digit"}},
        {"high_byte", "\xff"s + zeros.substr(1), {}, expect::invalid, {"byte 1 is \"\\xff\""}},
        {"quote_and_backslash", "0 \"", {}, expect::invalid, {"byte 3 is \"\\\"\""}},
        {"backslash", "0\\", {}, expect::invalid, {"byte 2 is \"\\\\\""}},

        // The limits, past their bounds, decided without wrap-around.
        {"count_past_32_bits", line_of({"2147483648"}), {}, expect::invalid,
         {"integer 1 is 2147483648, over --max-count 2147483647"}},
        {"endless_digits", std::string(100000, '9'), {}, expect::invalid,
         {"integer 1 is over --max-count 2147483647 (it begins 9999999999...)"}},
        {"sum_past_32_bits_is_not_small", line_of({"2147483647", "2147483647", "2"}), {}, expect::invalid,
         {"the counts up to integer 2 sum to 4294967294, over --max-total 2147483647"}},
        {"sum_one_past", line_of({"2147483647", "1"}), {}, expect::invalid,
         {"sum to 2147483648, over --max-total 2147483647"}},
        {"sum_over_at_the_last", "1 " + zeros.substr(0, 48) + "2147483647\n", {}, expect::invalid,
         {"the counts sum to 2147483648, over --max-total 2147483647"}},
        {"past_max_count", line_of({"5", "6"}), {"--max-count", "5"}, expect::invalid,
         {"integer 2 is 6, over --max-count 5"}},
        {"past_max_count_zero", line_of({"0", "0", "1"}), {"--max-count", "0"}, expect::invalid,
         {"integer 3 is 1, over --max-count 0"}},
        {"past_max_total", line_of({"4", "4"}), {"--max-total", "7"}, expect::invalid,
         {"the counts up to integer 2 sum to 8, over --max-total 7"}},
        {"later_flag_wins", line_of({"6"}), {"--max-count", "9", "--max-count", "5"}, expect::invalid,
         {"over --max-count 5"}},

        // Bad flags: the judge's fault, not the input's.
        {"max_count_negative", zeros, {"--max-count", "-1"}, expect::bad_flag,
         {"--max-count needs a whole number 0..2147483647, not \"-1\""}},
        {"max_count_past_32_bits", zeros, {"--max-count", "2147483648"}, expect::bad_flag,
         {"--max-count needs a whole number", "\"214748...\""}},
        {"max_total_not_whole", zeros, {"--max-total", "1e5"}, expect::bad_flag,
         {"--max-total needs a whole number", "not \"1e5\""}},
        {"max_total_empty", zeros, {"--max-total", ""}, expect::bad_flag, {"not \"\""}},
        {"max_total_with_space", zeros, {"--max-total", "10 "}, expect::bad_flag, {"not \"10 \""}},
        {"max_count_missing_value", zeros, {"--max-count"}, expect::bad_flag, {"--max-count needs a value"}},
        // testlib passes over what it does not know; a CLICS validator refuses it.
        {"unknown_flag", zeros, {"--frobnicate", "7"}, expect::unknown_flag, {"unknown flag \"--frobnicate\""}},
    };
    return all;
}

// What each protocol answers for each outcome.
int testlib_status(expect e) { return e == expect::valid || e == expect::unknown_flag ? 0 : 3; }
int kattis_status(expect e) {
    switch (e) {
        case expect::valid: return 42;
        case expect::invalid: return 43;
        case expect::bad_flag:
        case expect::unknown_flag: break;
    }
    return 1;
}
int taskmaker_status(expect e) {
    switch (e) {
        case expect::valid:
        case expect::unknown_flag: return 0;
        case expect::invalid: return 1;
        case expect::bad_flag: break;
    }
    return 2;
}

// One run's reason is one line of printable ASCII, 87 characters at most,
// holding every word; prefix starts it. Windows builds end it with \r\n.
void expect_reason(const std::string& err, const std::string& prefix, const strings& says) {
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    std::string line = err.substr(0, err.size() - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), 87U) << line;
    for (const char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << line;
    EXPECT_EQ(line.rfind(prefix, 0), 0U) << line;
    for (const std::string& w : says) EXPECT_NE(line.find(w), std::string::npos) << "\"" << w << "\" in: " << line;
}

class validator_row : public testing::TestWithParam<row> {};

TEST_P(validator_row, every_protocol) {
    const row& r = GetParam();
    const temp_dir dir;
    run_setup from_file;
    from_file.stdin_path = dir.write("input", r.input);

    // testlib's own arguments come first, as Polygon passes them.
    strings testlib_args = {"--testset", "tests", "--group", "1"};
    testlib_args.insert(testlib_args.end(), r.args.begin(), r.args.end());
    const program_result t = run_program("16_validator", testlib_args, from_file);
    EXPECT_EQ(t.status, testlib_status(r.result)) << t.err;
    if (t.status == 0) EXPECT_EQ(t.err, "");
    else expect_reason(t.err, "FAIL ", r.says);
    EXPECT_EQ(t.out, "");

    const program_result k = run_program("16_validator_kattis", r.args, from_file);
    EXPECT_EQ(k.status, kattis_status(r.result)) << k.err;
    if (k.status == 42) EXPECT_EQ(k.err, "");
    else expect_reason(k.err, "", r.says);
    EXPECT_EQ(k.out, "");

    // task-maker: the file's name and the subtask's number, in the sandbox's
    // folder, standard input left empty.
    strings taskmaker_args = {"tm_validation_file", "1"};
    taskmaker_args.insert(taskmaker_args.end(), r.args.begin(), r.args.end());
    dir.write("tm_validation_file", r.input);
    run_setup in_dir;
    in_dir.work_dir = dir.path();
    in_dir.no_stdin = true;
    const program_result m = run_program("16_validator_taskmaker", taskmaker_args, in_dir);
    EXPECT_EQ(m.status, taskmaker_status(r.result)) << m.err;
    if (m.status == 0) EXPECT_EQ(m.err, "");
    else expect_reason(m.err, "", r.says);
    EXPECT_EQ(m.out, "");

    // ejudge has no flags: its call gives the test on standard input and,
    // for a contestant's input, the test's path as an argument.
    if (!r.args.empty()) return;
    const program_result e = run_program("16_validator_ejudge", {from_file.stdin_path}, from_file);
    EXPECT_EQ(e.status, r.result == expect::valid ? 0 : 1) << e.err;
    if (e.status == 0) EXPECT_EQ(e.err, "");
    else expect_reason(e.err, "", r.says);
    EXPECT_EQ(e.out, "");
}

INSTANTIATE_TEST_SUITE_P(format, validator_row, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<row>& info) { return info.param.name; });

// The input arrives on a pipe in PC^2 and in a shell's redirection: the
// same verdicts, and a byte that can't be read is no verdict on the input.
TEST(validator, pipe_closed_input_and_read_failure) {
    run_setup piped;
    const std::string good = counts({{'a', 2}, {'b', 1}});
    piped.piped_input = &good;
    EXPECT_EQ(run_program("16_validator", {}, piped).status, 0);
    EXPECT_EQ(run_program("16_validator_kattis", {}, piped).status, 42);
    const std::string crlf = good.substr(0, good.size() - 1) + "\r\n";
    piped.piped_input = &crlf;
    EXPECT_EQ(run_program("16_validator", {}, piped).status, 3);
    EXPECT_EQ(run_program("16_validator_kattis", {}, piped).status, 43);

    run_setup closed;
    closed.no_stdin = true;
    run_setup directory;  // opens, but every read fails
    directory.stdin_path = "/";
    for (const run_setup& s : {closed, directory}) {
        const program_result t = run_program("16_validator", {}, s);
        EXPECT_EQ(t.status, 3);
        expect_reason(t.err, "FAIL ", {"the test input can't be read"});
        const program_result k = run_program("16_validator_kattis", {}, s);
        EXPECT_EQ(k.status, 1);
        expect_reason(k.err, "", {"the test input can't be read"});
        const program_result e = run_program("16_validator_ejudge", {}, s);
        EXPECT_EQ(e.status, 6);
        expect_reason(e.err, "", {"the test input can't be read"});
    }
    piped.piped_input = &good;
    EXPECT_EQ(run_program("16_validator_ejudge", {}, piped).status, 0);

    // task-maker names the file; standard input is not it, whatever it holds.
    const temp_dir dir;
    const std::string valid = dir.write("valid", good);
    piped.piped_input = &crlf;
    EXPECT_EQ(run_program("16_validator_taskmaker", {valid, "2"}, piped).status, 0);
    piped.piped_input = &good;
    EXPECT_EQ(run_program("16_validator_taskmaker", {dir.write("crlf", crlf), "2"}, piped).status, 1);
    for (const strings& args : {strings{dir.path() + "/missing", "1"}, strings{"/", "1"}}) {
        const program_result m = run_program("16_validator_taskmaker", args, closed);
        EXPECT_EQ(m.status, 2);
        expect_reason(m.err, "", {"the test input can't be read"});
    }
    const program_result usage = run_program("16_validator_taskmaker", {}, closed);
    EXPECT_EQ(usage.status, 2);
    expect_reason(usage.err, "usage: validator INPUT", {"16_validator_taskmaker "});
}

// testlib's arguments that take a value take it even when it looks like a
// limit flag; without one, testlib itself fails.
TEST(validator, testlib_arguments) {
    const temp_dir dir;
    run_setup from_file;
    from_file.stdin_path = dir.write("input", line_of({"9"}));
    const std::vector<std::pair<strings, int>> calls = {
        {{"--testCase", "3", "--testCaseFileName", "t03", "--testOverviewLogFileName", "log", "--testMarkupFileName",
          "m"}, 0},
        {{"--group", "--max-count", "5"}, 0},  // "--max-count" is the group's name; "5" is passed over
        {{"--max-count", "5", "--group"}, 3},
        {{"--testset"}, 3},
        {{"--max-count", "8"}, 3},
        {{"--max-count", "9", "--verbose", "--max-total", "9"}, 0},
    };
    for (const auto& [args, status] : calls) {
        const program_result r = run_program("16_validator", args, from_file);
        EXPECT_EQ(r.status, status) << testing::PrintToString(args) << ": " << r.err;
        if (status == 3) expect_reason(r.err, "FAIL ", {});
    }
    // Each of them, last and with no value.
    for (const char* name : {"--testset", "--group", "--testOverviewLogFileName", "--testMarkupFileName",
                             "--testCase", "--testCaseFileName"}) {
        const program_result r = run_program("16_validator", {name}, from_file);
        EXPECT_EQ(r.status, 3) << name;
        expect_reason(r.err, "FAIL ", {std::string(name) + " needs a value"});
    }
}

// In-process: what check_format says of some bytes, at these limits.
format_check check_bytes(const std::string& bytes, const format_limits& lim, letter_counts* c = nullptr) {
    static input_file in;  // its buffers are too large for the stack
    const temp_dir dir;
    if (!in.open(dir.write("input", bytes).c_str())) ADD_FAILURE() << "can't open the input";
    const format_check r = check_format(in, lim);
    if (c != nullptr) {
        in.close();
        in.open((dir.path() + "/input").c_str());
        read_counts(in, *c);
    }
    in.close();
    return r;
}

// Both directions over the verdict table's test inputs: what the checker's
// protocols call a broken test, the validator refuses; what the validator
// takes, at any limits, the checker reads without a fault, to the same
// counts, none over the limits.
TEST(validator, agrees_with_the_checker) {
    const std::vector<format_limits> limits = {{}, {0, 0}, {1, 2}, {100000, 100000}, {INT32_MAX, 3}, {3, INT32_MAX}};
    int refused_broken = 0;
    int accepted = 0;
    for (const verdict_case& v : verdict_cases()) {
        for (const format_limits& lim : limits) {
            letter_counts c;
            const format_check f = check_bytes(v.input, lim, &c);
            if (v.broken_test) {
                EXPECT_FALSE(f.valid()) << v.name;
            }
            refused_broken += v.broken_test && !f.valid();
            if (!f.valid()) continue;
            ++accepted;
            EXPECT_EQ(c.fault, test_fault::none) << v.name;
            EXPECT_LE(c.total, lim.max_total) << v.name;
            EXPECT_EQ(c.total, f.value) << v.name;
            for (const std::int32_t n : c.cnt) EXPECT_LE(n, lim.max_count) << v.name;
        }
    }
    // Neither direction held vacuously.
    EXPECT_GT(refused_broken, 0);
    EXPECT_GT(accepted, 0);
}

}  // namespace
