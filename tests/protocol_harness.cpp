// SPDX-License-Identifier: MIT
// The shared part of the judge protocols' tests: see protocol_harness.h.

#include "protocol_harness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <utility>

// Builds the table of judgings and holds protocol runners to it. checks() turns each judging into
// a test that passes it to expect_judged(), which first asks the core for its texts through
// expected_texts() and then compares the reply of each call with them. The remaining helpers serve
// the runners: some lay out files in a temp_dir, others turn exit statuses and raw output into
// outcomes and plain lines. Most mismatches are reported through non-fatal EXPECT macros, so a
// runner still returns a reply after one.
file_spec bytes_of(std::string s) { return {file_spec::bytes, std::move(s)}; }
const file_spec no_file{file_spec::missing, {}};
const file_spec a_directory{file_spec::directory, {}};

// The channel not chosen stays "", which expect_judged() takes as nothing to compare.
reply shown(outcome o, view v, const std::string& text) {
    return v == view::jury ? reply{o, text, ""} : reply{o, "", text};
}

const char* name_of(outcome o) {
    switch (o) {
        case outcome::accepted: return "accepted";
        case outcome::rejected: return "rejected";
        // Leaves the switch for the return below, so the function returns a string on every path.
        case outcome::failed: break;
    }
    return "failed (judge error)";
}

std::vector<judging> judgings() {
    std::vector<judging> all;
    for (const verdict_case& v : verdict_cases()) {
        // broken_test is looked at first: a row that has it set expects a judge error even if its
        // status is 0.
        const outcome o = v.broken_test ? outcome::failed : v.status == 0 ? outcome::accepted : outcome::rejected;
        all.push_back({v.name, bytes_of(v.input), bytes_of(v.answer), o, v.says, v.says_all});
    }
    // Rows that stop before the sixth value keep says_all false, so their text is only searched
    // for within the message. The last row also sets jury_file to false, so place_jury() writes
    // nothing for it.
    const judging more[] = {
        // Each cause of a judge error. A directory opens on Linux but not on
        // Windows, and a closed stdin reads as an unreadable one there, so
        // only the file at fault is pinned for those.
        {"test_input_missing", no_file, bytes_of("aba"), outcome::failed, {"the test input can't be opened"}, true},
        {"test_input_unreadable", a_directory, bytes_of("aba"), outcome::failed, {"the test input"}},
        {"answer_missing", bytes_of(ab_2_1), no_file, outcome::failed, {"the answer"}},
        {"answer_unreadable", bytes_of(ab_2_1), a_directory, outcome::failed, {"the answer"}},
        {"fewer_than_26_counts", bytes_of("2 1 0"), bytes_of("aba"), outcome::failed,
         {"the test input holds 3 counts, not 26"}, true},
        {"negative_count", bytes_of(counts({{'a', 2}, {'b', 1}, {'q', -4}})), bytes_of("aba"), outcome::failed,
         {"the test input counts letter q -4 times, below 0"}, true},
        {"counts_sum_past_32_bits", bytes_of(counts({{'a', 2147483647}, {'b', 1}})), bytes_of("aba"), outcome::failed,
         {"the test input's counts sum to 2147483648, above 2147483647"}, true},
        {"count_past_32_bits", bytes_of(counts({{'z', 2147483648}})), bytes_of("-1"), outcome::failed,
         {"the test input counts letter z more than 2147483647 times"}, true},
        {"first_count_past_32_bits", bytes_of(counts({{'a', 2147483648}})), bytes_of("aa"), outcome::failed,
         {"the test input counts letter a more than 2147483647 times"}, true},
        // The largest sum is a sound test.
        {"counts_sum_to_the_limit", bytes_of(counts({{'a', 2147483646}, {'b', 1}})), bytes_of("aba"),
         outcome::rejected, {"the answer ends after character 3, 2147483647 counted"}, true},
        {"jury_answer_never_read", bytes_of(ab_2_1), bytes_of("aba"), outcome::accepted,
         {"a palindrome of 3 letters, exactly the counted ones"}, true, false},
    };
    all.insert(all.end(), std::begin(more), std::end(more));
    return all;
}

// A missing file gets its path back with nothing created there. Folders named inside name, as in
// "team/file1", must already exist.
std::string place(const temp_dir& dir, const std::string& name, const file_spec& f) {
    std::string path = dir.path() + "/" + name;
    if (f.kind == file_spec::bytes) dir.write(name, f.content);
    if (f.kind == file_spec::directory) std::filesystem::create_directory(path);
    return path;
}

std::string place_jury(const temp_dir& dir, const judging& c, const std::string& name) {
    return c.jury_file ? dir.write(name, "zz\n") : dir.path() + "/" + name;
}

std::string one_line(const std::string& s, const char* what) {
    const std::size_t end = s.find('\n');
    // The npos test has to come first: npos + 1 wraps to 0, which would equal the size of an empty
    // s and let it pass as one line.
    EXPECT_TRUE(end != std::string::npos && end + 1 == s.size()) << what << " is not one line: " << s;
    std::string line = s.substr(0, end);
    // Dropped before the length check, so a Windows line ending doesn't count towards the limit.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), max_judge_line) << what << " is longer than a judge keeps: " << line;
    return line;
}

// Takes names by value, so the caller's list is unchanged. Duplicates are kept, and the sorting
// lets the result be compared with a directory listing element by element.
strings with(strings names, const strings& added) {
    names.insert(names.end(), added.begin(), added.end());
    std::sort(names.begin(), names.end());
    return names;
}

// The order of the tests decides when a protocol uses one status twice: by_status(1, 0, 1, 1) is
// rejected, not failed.
outcome by_status(int status, int accepted, int rejected, int failed) {
    if (status == accepted) return outcome::accepted;
    if (status == rejected) return outcome::rejected;
    EXPECT_EQ(status, failed) << "an exit status the judge does not know";
    return outcome::failed;
}

// A variable that is unset and one set to an empty string both mean no.
bool windows_build() {
    const char* suffix = std::getenv("CHECKER_EXE_SUFFIX");
    return suffix != nullptr && *suffix != '\0';
}

std::string without_cr(std::string s) {
    // Takes out every '\r', not just those before a '\n'.
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

// The delimiter must not be empty, or at would never move on. Leading empty pieces stay: "ok x"
// split at "ok " gives "" and "x", while "AC\ntext\n" split at "\n" gives just "AC" and "text".
strings java_split(const std::string& s, const std::string& delimiter) {
    strings pieces;
    std::size_t at = 0;
    for (std::size_t next; (next = s.find(delimiter, at)) != std::string::npos; at = next + delimiter.size()) {
        pieces.push_back(s.substr(at, next - at));
    }
    // What follows the last delimiter, or the whole of s when there is none.
    pieces.push_back(s.substr(at));
    while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    return pieces;
}

// Calls judge() in this process on files of its own, apart from those a runner places. The folder
// has to last until judge() returns.
judgement expected_texts(const judging& c) {
    const temp_dir dir;
    const std::string input = place(dir, "input", c.input);
    const std::string output = place(dir, "output", c.output);
    return judge(input.c_str(), output.c_str());
}

void expect_judged(const std::vector<call>& calls, const judging& c) {
    const judgement want = expected_texts(c);
    for (const call& k : calls) {
        SCOPED_TRACE(k.name);
        const reply r = k.run(c);
        // Compares the names, not the enum values, so a failure prints words.
        EXPECT_STREQ(name_of(r.result), name_of(c.expected));
        EXPECT_TRUE(r.jury != "" || r.contestant != "") << "no text at all";
        if (r.jury != "") {
            if (c.says_all) {
                // A judging with says_all set needs at least one entry in says: at(0) throws on an
                // empty list.
                EXPECT_EQ(r.jury, c.says.at(0));
            } else {
                for (const std::string& piece : c.says) {
                    EXPECT_TRUE(r.jury.find(piece) != std::string::npos) << "no \"" << piece << "\" in: " << r.jury;
                }
            }
        }
        // A broken file reads differently through a closed stdin or Wine;
        // every verdict's texts are the core's. The contestant never hears
        // the jury's account of a judge error.
        if (r.result == outcome::failed) {
            if (r.contestant != "") {
                EXPECT_NE(r.contestant, want.jury.text);
            }
            // Skips the comparisons with the core's texts below, which hold for verdicts only.
            continue;
        }
        if (r.jury != "") {
            EXPECT_EQ(r.jury, want.jury.text);
        }
        if (r.contestant != "") {
            EXPECT_EQ(r.contestant, want.contestant.text);
        }
    }
}

void PrintTo(const check& c, std::ostream* os) { *os << c.name; }
std::string check_name(const testing::TestParamInfo<check>& info) { return info.param.name; }

// The tests run after this returns, so calls is captured by reference and must outlive them, while
// each judging is copied because the vector from judgings() is gone by then.
std::vector<check> checks(const std::vector<call>& calls, std::vector<check> own) {
    std::vector<check> all;
    for (const judging& c : judgings()) all.push_back({c.name, [&calls, c] { expect_judged(calls, c); }});
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// "aba" uses the two a's and the one b that the input counts. The paths come in the order input,
// output, then more, as the program's arguments.
strings sound_pair(const temp_dir& dir, const strings& more) {
    strings args{dir.write("input", ab_2_1), dir.write("output", "aba")};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}
// Kept in sorted order, since lists of names are compared position by position.
const strings just_the_pair{"input", "output"};
