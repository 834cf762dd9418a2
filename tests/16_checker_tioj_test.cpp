// SPDX-License-Identifier: MIT
// 16_checker_tioj as TIOJ runs a new-style special judge.

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// META as TIOJ writes it (SubmissionAndResult::TestdataMeta, dumped by
// nlohmann::json: keys sorted, no spaces, non-ASCII text as it is), the
// paths given; message is an earlier stage's, which may hold anything.
std::string tioj_meta(const std::string& input, const std::string& answer, const std::string& output,
                      const std::string& ended = "") {
    return "{\"answer_file\":\"" + answer +
           "\",\"compiler\":\"c++17\",\"contest_id\":null,\"current_stage\":0,\"current_time_us\":1534,"
           "\"input_file\":\"" + input +
           "\",\"limits\":{\"output_kib\":65536,\"rss_kib\":262144,\"time_us\":1000000,\"vss_kib\":0},"
           "\"message\":\"{\\\"input_file\\\": \\\"/etc/passwd\\\"}\\n\\u0001\",\"message_type\":\"\","
           "\"original_verdict\":\"" + ended + "\",\"problem_id\":16,\"stats\":{\"exit_code\":0,\"max_rss_kib\":3072,"
           "\"max_vss_kib\":5120,\"real_us\":2011,\"sys_us\":0,\"user_us\":1534},\"submission_id\":1,"
           "\"submission_time\":1767225600000000,\"submitter_id\":2,\"submitter_name\":\"r\xc3\xa9mi\","
           "\"submitter_nickname\":\"\\\"r\\\\\",\"testdata_index\":0,\"user_code_file\":\"/workdir/code.cpp\","
           "\"user_output_file\":\"" + output + "\"}";
}

// TIOJ's verdict as this program writes it, read back: the fields in
// order, each string's escapes undone. False when the line is not that.
struct tioj_json {
    std::string verdict;
    std::string score;
    std::string message;
};

// The JSON string at s[at] (its opening quote), decoded; at moves past it.
bool json_string(const std::string& s, std::size_t& at, std::string& out) {
    if (at >= s.size() || s[at] != '"') return false;
    for (++at; at < s.size(); ++at) {
        const char c = s[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at == s.size()) return false;
        const char e = s[at];
        if (e == '"' || e == '\\' || e == '/') {
            out += e;
        } else if (e == 'u' && at + 4 < s.size()) {
            const unsigned long cp = std::stoul(s.substr(at + 1, 4), nullptr, 16);
            if (cp >= 0x20) return false;  // only control bytes need it
            out += static_cast<char>(cp);
            at += 4;
        } else {
            return false;
        }
    }
    return false;
}

bool read_back(const std::string& line, tioj_json& j) {
    const std::string heads[] = {"{\"verdict\": ", ", \"score\": ", ", \"message_type\": \"text\", \"message\": "};
    std::size_t at = 0;
    if (line.compare(0, heads[0].size(), heads[0]) != 0) return false;
    at = heads[0].size();
    if (!json_string(line, at, j.verdict)) return false;
    if (line.compare(at, heads[1].size(), heads[1]) != 0) return false;
    at += heads[1].size();
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') j.score += line[at++];
    if (line.compare(at, heads[2].size(), heads[2]) != 0) return false;
    at += heads[2].size();
    if (!json_string(line, at, j.message)) return false;
    return line.substr(at) == "}";
}

// A path with every '/' and 'e' escaped, as JSON may spell them.
std::string escaped(const std::string& path) {
    std::string out;
    for (const char c : path) out += c == '/' ? "\\/" : c == 'e' ? "\\u0065" : std::string(1, c);
    return out;
}

// prog META, as RunScoring runs a new-style special judge: in its box's
// folder, stdin /dev/null, stdout to the file TIOJ reads, stderr dropped
// (where a broken test's jury line goes, for whoever runs it by hand).
// ReadNewSpecjudgeResult takes "verdict" by its abbreviation (AC, WA, ...,
// EE; JE is not among them and reads as a wrong answer) and the message as
// "text"; any exit but 0 is a wrong answer with nothing read.
program_result run_meta(const temp_dir& dir, const std::string& meta) {
    run_setup setup;
    setup.work_dir = dir.path();
    return run_program("16_checker_tioj", {dir.write("meta", meta)}, setup);
}

// The verdict TIOJ records from one run; a fault of the line fails the test.
tioj_json tioj_reads(const program_result& r) {
    EXPECT_EQ(r.status, 0) << "TIOJ takes a non-zero exit as a wrong answer";
    tioj_json j;
    // One line; a Windows build ends it with \r\n, which JSON reads as space.
    std::string line = r.out;
    EXPECT_TRUE(!line.empty() && line.back() == '\n' && line.find('\n') + 1 == line.size()) << r.out;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    EXPECT_TRUE(read_back(line, j)) << "not TIOJ's JSON as written: " << r.out;
    EXPECT_LE(j.message.size(), max_judge_line) << j.message;
    const bool known = (j.verdict == "AC" && j.score == "100") ||
                       (j.score == "0" && std::string(" WA EE TLE MLE OLE RE SIG ").find(" " + j.verdict + " ") !=
                                              std::string::npos);
    EXPECT_TRUE(known) << r.out;
    if (j.verdict != "EE") {
        EXPECT_EQ(r.err, "");
    }
    return j;
}

reply run_tioj(const judging& c) {
    const temp_dir dir;
    const std::string input = place(dir, "td_input", c.input);
    const std::string answer = place_jury(dir, c, "td_output");
    const std::string output = place(dir, "user_output", c.output);
    const strings before = with(names_in(dir.path()), {"meta"});
    const program_result r = run_meta(dir, tioj_meta(input, answer, output));
    EXPECT_EQ(names_in(dir.path()), before);
    const tioj_json j = tioj_reads(r);
    // The submitter reads the message: on a broken test it is theirs, and
    // the jury's line is on standard error.
    if (j.verdict == "EE") return {outcome::failed, one_line(r.err, "stderr"), j.message};
    return {j.verdict == "AC" ? outcome::accepted : outcome::rejected, "", j.message};
}

const std::vector<call> tioj_calls = {{"tioj", run_tioj}};

// A META and the message its EE must carry ("" for a sound one, which must
// find the files and judge the answer right).
struct meta_case {
    const char* name;
    std::string meta;
    const char* says;
};

const check tioj_own[] = {
    {"odd_metas_are_judge_errors_and_sound_ones_are_read_right", [] {
         const temp_dir dir;
         const std::string in = dir.write("in", ab_2_1);
         const std::string out = dir.write("out", "aba");
         const std::string sound = "\"input_file\":\"" + in + "\",\"user_output_file\":\"" + out + "\"";
         const std::string deep(100000, '[');
         const meta_case cases[] = {
             {"as TIOJ writes it", tioj_meta(in, "/nowhere", out), ""},
             {"spaces, escapes, keys in any order",
              " {\n \"user_output_file\" : \"" + escaped(out) + "\", \"input_file\":\"" + escaped(in) +
                  "\", \"x\": [1, -0.5e+3, true, false, null, {}, [], \"\\ud83d\\ude00\"]}\n",
              ""},
             {"a key longer than any read for", "{\"" + std::string(300, 'k') + "input_file\":0," + sound + "}", ""},
             {"the keys deeper down are not the files",
              "{\"limits\":{\"input_file\":\"/etc/passwd\"}," + sound + ",\"x\":[{\"user_output_file\":3}]}", ""},
             {"no object", "[" + sound + "]", "META is not a JSON object"},
             {"empty", "", "META is not a JSON object"},
             {"cut short", "{" + sound, "META is not JSON as TIOJ writes it"},
             {"a raw control byte", "{" + sound + ",\"a\":\"\t\"}", "META is not JSON as TIOJ writes it"},
             {"an unknown escape", "{" + sound + ",\"a\":\"\\x41\"}", "META is not JSON as TIOJ writes it"},
             {"a lone surrogate", "{" + sound + ",\"a\":\"\\udc00\"}", "META is not JSON as TIOJ writes it"},
             {"a bad number", "{" + sound + ",\"a\":01}", "META is not JSON as TIOJ writes it"},
             {"a bad word", "{" + sound + ",\"a\":nul}", "META is not JSON as TIOJ writes it"},
             {"a trailing comma", "{" + sound + ",}", "META is not JSON as TIOJ writes it"},
             {"more after the object", "{" + sound + "}{}", "META goes on after its object"},
             {"no input_file", "{\"user_output_file\":\"" + out + "\"}", "META names no input_file"},
             {"no user_output_file", "{\"input_file\":\"" + in + "\"}", "META names no user_output_file"},
             {"a file named twice", "{" + sound + ",\"input_file\":\"" + in + "\"}", "META gives input_file, user_output_file or original_verdict twice"},
             {"a path that is a number", "{\"input_file\":7,\"user_output_file\":\"" + out + "\"}",
              "META gives input_file, user_output_file or original_verdict as no string"},
             {"an empty path", "{\"input_file\":\"\",\"user_output_file\":\"" + out + "\"}",
              "META names a file by an empty path or one holding a NUL"},
             {"a NUL in a path", "{\"input_file\":\"" + in + "\\u0000x\",\"user_output_file\":\"" + out + "\"}",
              "META names a file by an empty path or one holding a NUL"},
             {"a path past 4095 bytes", "{\"input_file\":\"" + std::string(5000, 'a') + "\",\"user_output_file\":\"" +
                  out + "\"}",
              "META gives a file or a verdict longer than 4095 bytes"},
             {"nesting 100,000 deep", "{\"a\":" + deep, "META nests deeper than 64"},
         };
         for (const meta_case& m : cases) {
             SCOPED_TRACE(m.name);
             const tioj_json j = tioj_reads(run_meta(dir, m.meta));
             if (*m.says == '\0') {
                 EXPECT_EQ(j.verdict, "AC") << j.message;
             } else {
                 EXPECT_EQ(j.verdict, "EE");
                 EXPECT_EQ(j.message, m.says);
             }
         }
     }},
    {"a_program_cut_off_or_crashed_keeps_its_verdict", [] {
         // TIOJ calls a new-style judge after a time limit too, and takes
         // its verdict over the one the run had.
         struct ended {
             const char* original;
             std::string input;
             const char* output;
             const char* verdict;
             const char* says;
         };
         const ended cases[] = {
             {"TLE", ab_2_1, "aba", "TLE", ""},
             {"SIG", ab_2_1, "abb", "SIG", nullptr},
             {"OLE", ab_2_1, "aba", "OLE", nullptr},
             {"TLE", "2 1 0", "aba", "EE", "this test can't be judged"},
             {"JE", ab_2_1, "aba", "EE", "META's original_verdict is none that TIOJ gives"},
             {"AC", ab_2_1, "abb", "EE", "META's original_verdict is none that TIOJ gives"},
         };
         for (const ended& e : cases) {
             SCOPED_TRACE(e.original);
             const temp_dir dir;
             const std::string meta =
                 tioj_meta(dir.write("in", e.input), dir.path() + "/ans", dir.write("out", e.output), e.original);
             const tioj_json j = tioj_reads(run_meta(dir, meta));
             EXPECT_EQ(j.verdict, e.verdict);
             if (e.says == nullptr) continue;
             // "" stands for the contestant's line, as the core gives it.
             std::string says = e.says;
             if (says.empty()) {
                 says = expected_texts({e.original, bytes_of(e.input), bytes_of(e.output), outcome::accepted, {}})
                            .contestant.text;
             }
             EXPECT_EQ(j.message, says);
         }
     }},
    {"meta_missing_or_unreadable_and_no_meta_are_judge_errors", [] {
         const temp_dir dir;
         const program_result none = run_program("16_checker_tioj", {});
         EXPECT_EQ(tioj_reads(none).message.substr(0, 22), "usage: prog META.json;");
         EXPECT_EQ(tioj_reads(run_program("16_checker_tioj", {dir.path() + "/none"})).message, "META can't be opened");
         // A directory opens on Linux, not on Windows: unreadable either way.
         const std::string folder = tioj_reads(run_program("16_checker_tioj", {dir.path()})).message;
         EXPECT_TRUE(folder == "META can't be read" || folder == "META can't be opened") << folder;
     }},
};

class tioj : public testing::TestWithParam<check> {};

TEST_P(tioj, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, tioj,
                         testing::ValuesIn(checks(tioj_calls, {std::begin(tioj_own), std::end(tioj_own)})), check_name);

}  // namespace
