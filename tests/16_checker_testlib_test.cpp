// SPDX-License-Identifier: MIT
// 16_checker_testlib as a testlib checker is called: its verdict on standard
// error, in a result file, or there as -appes XML.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// What a message is, XML-escaped, in a -appes result file.
std::string xml_result(outcome o, const std::string& message) {
    // One pass over the message, so the '&' of an escape just written is never escaped again: "<&"
    // gives "&lt;&amp;".
    std::string text;
    for (const char ch : message) {
        if (ch == '&') text += "&amp;";
        else if (ch == '<') text += "&lt;";
        else if (ch == '>') text += "&gt;";
        else if (ch == '"') text += "&quot;";
        else text += ch;
    }
    // An outcome that is neither accepted nor rejected is written as "fail".
    const char* word = o == outcome::accepted ? "accepted" : o == outcome::rejected ? "wrong-answer" : "fail";
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"") + word + "\">" + text +
           "</result>\n";
}

// The text of an XML element's content, its escapes undone.
std::string xml_unescaped(const std::string& s) {
    std::string text;
    // Text already undone is not looked at again, so "&amp;lt;" gives "&lt;" and not "<".
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool undone = false;
        for (const auto& e : {std::make_pair("&amp;", '&'), std::make_pair("&lt;", '<'), std::make_pair("&gt;", '>'),
                              std::make_pair("&quot;", '"')}) {
            const std::string name = e.first;
            if (s.compare(i, name.size(), name) == 0) {
                text += e.second;
                // The loop's own ++i takes the last step: for "&amp;", five bytes long, i moves by
                // four here and by one there.
                i += name.size() - 1;
                undone = true;
                break;
            }
        }
        // A '&' that starts none of the four escapes stays as it is, and so does a raw '<';
        // run_testlib finds both when it escapes the text again.
        if (!undone) text += s[i];
    }
    return text;
}

// How many arguments follow the answer: none, the result path, or the path and -appes.
enum class result_file { none, plain, appes };

// check in out ans [result [-appes]]: the outcome is the exit status; the
// text is stderr's line after the outcome word, or with a result file the
// file's bytes, the message alone (no newline) or the XML, while stderr
// only points to the file, as testlib's own checkers do.
reply run_testlib(const judging& c, result_file mode, const char* program, view v) {
    const temp_dir dir;
    strings args{place(dir, "input", c.input), place(dir, "output", c.output), place_jury(dir, c)};
    // Only a path: the file is not created here, so if it is there after the run, the program
    // wrote it.
    const std::string result = dir.path() + "/result";
    if (mode != result_file::none) args.push_back(result);
    if (mode == result_file::appes) args.push_back("-appes");
    // Taken once the test's files are in place and before the run, so that the run may add the
    // name "result" when a result file is asked for, and nothing otherwise.
    const strings before = names_in(dir.path());
    const program_result r = run_program(program, args);

    EXPECT_EQ(names_in(dir.path()), with(before, mode == result_file::none ? strings{} : strings{"result"}));
    EXPECT_EQ(r.out, "");
    // Exit status 0 goes with accepted, 1 with rejected and 3 with failed; the text is then
    // checked against the outcome found here.
    const outcome o = by_status(r.status, 0, 1, 3);
    if (mode != result_file::none) {
        EXPECT_EQ(without_cr(r.err), "\nSee file to check exit message\n");
        std::string text = read_file(result);
        if (mode == result_file::appes) {
            const std::string tail = "</result>\n";
            // The XML of an empty message without its end is all that comes before a message. It
            // holds the outcome's word, so a file that says "accepted" after exit status 1 does
            // not match.
            const std::string head = xml_result(o, "").substr(0, xml_result(o, "").size() - tail.size());
            // The sizes are compared first: with a text shorter than the tail the subtraction
            // would wrap round and compare would throw, and head and tail must not overlap.
            const bool framed = text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
                                text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
            EXPECT_TRUE(framed) << text;
            if (framed) text = xml_unescaped(text.substr(head.size(), text.size() - head.size() - tail.size()));
            // Escaping the undone text again must give the file's very bytes. A raw '<' in the
            // file would come back as "&lt;" and differ.
            EXPECT_EQ(read_file(result), xml_result(o, text));
        }
        // The limit is on the message with its escapes undone; in the XML it may be longer, as one
        // '"' takes six bytes there.
        EXPECT_LE(text.size(), max_judge_line) << text;
        return shown(o, v, text);
    }
    const std::string word = o == outcome::accepted ? "ok " : o == outcome::rejected ? "wrong answer " : "FAIL ";
    const std::string line = one_line(r.err, "stderr");
    EXPECT_EQ(line.substr(0, word.size()), word) << line;
    // A failed EXPECT does not stop the function, so the line may be shorter than the word; min
    // keeps substr from throwing and leaves an empty text.
    return shown(o, v, line.substr(std::min(word.size(), line.size())));
}

const std::vector<call> testlib_calls = {
    {"stderr", [](const judging& c) { return run_testlib(c, result_file::none, "16_checker_testlib", view::jury); }},
    {"result file",
     [](const judging& c) { return run_testlib(c, result_file::plain, "16_checker_testlib", view::jury); }},
    {"-appes", [](const judging& c) { return run_testlib(c, result_file::appes, "16_checker_testlib", view::jury); }},
    {"contestant build, stderr",
     [](const judging& c) {
         return run_testlib(c, result_file::none, "16_checker_testlib_contestant", view::contestant);
     }},
    {"contestant build, -appes",
     [](const judging& c) {
         return run_testlib(c, result_file::appes, "16_checker_testlib_contestant", view::contestant);
     }},
};

// Command lines and result files that the shared judgings don't try; each check builds its own
// arguments.
const check testlib_own[] = {
    {"short_command_line_fails", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_testlib", sound_pair(dir));
         EXPECT_EQ(r.status, 3);
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 11), "FAIL usage:");
         EXPECT_EQ(names_in(dir.path()), just_the_pair);
     }},
    {"appes_escapes_xml", [] {
         const temp_dir dir;
         const std::string result = dir.path() + "/result";
         // The answer's path is given but no file is written there, and a verdict is expected all
         // the same.
         const program_result r = run_program(
             "16_checker_testlib",
             {dir.write("input", ab_1_1), dir.write("output", "<&>\""), dir.path() + "/answer", result, "-appes"});
         EXPECT_EQ(r.status, 1);
         // Two layers of quoting: the message puts a backslash before the output's own '"', then
         // the XML turns each '"' into "&quot;", those around the quoted output included.
         EXPECT_EQ(read_file(result),
                   "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"wrong-answer\">"
                   "the answer must be -1 (2 letters have an odd count), but it is "
                   "&quot;&lt;&amp;&gt;\\&quot;&quot;</result>\n");
     }},
    {"appes_holds_a_reason_of_quotes_whole", [] {
         // Every quoted byte a '"': the widest XML a reason can need.
         const temp_dir dir;
         // With its backslash, one quoted '"' takes seven bytes of XML. The forty are more than
         // the message shows, hence the "...", and the closing tag must still follow.
         const std::string result = dir.path() + "/result";
         const program_result r =
             run_program("16_checker_testlib", {dir.write("input", ab_1_1), dir.write("output", std::string(40, '"')),
                                                dir.path() + "/answer", result, "-appes"});
         EXPECT_EQ(r.status, 1);
         const std::string xml = read_file(result);
         const std::string tail = "&quot;...&quot;</result>\n";
         // ASSERT leaves the check here, as the subtraction below would wrap round on a shorter
         // file.
         ASSERT_GE(xml.size(), tail.size());
         EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail) << xml;
     }},
    {"appes_in_any_case_and_testlib_options_are_taken", [] {
         // Options with their values stand before the input, after -appes and between the result
         // file and -appes; none of them may shift the places of the other arguments.
         for (const strings& extra : {strings{"-APPES"}, strings{"-Appes"}, strings{"-appes", "--testset", "tests"},
                                      strings{"--group", "g1", "-appes"}}) {
             const temp_dir dir;
             const std::string result = dir.path() + "/result";
             strings args{"--testset", "pretests", dir.write("input", ab_2_1), dir.write("output", "aba"),
                          dir.path() + "/answer", result};
             args.insert(args.end(), extra.begin(), extra.end());
             const program_result r = run_program("16_checker_testlib", args);
             EXPECT_EQ(r.status, 0) << extra.at(0);
             // A result file without -appes holds the bare message, so this start shows that the
             // flag was taken.
             EXPECT_EQ(read_file(result).substr(0, 5), "<?xml") << extra.at(0);
         }
     }},
    {"a_fifth_argument_other_than_appes_fails", [] {
         // One byte too many, one too few and no dash: the argument must match as a whole, not by
         // its beginning.
         for (const char* fifth : {"-x", "-appesx", "-appe", "appes"}) {
             const temp_dir dir;
             const program_result r = run_program(
                 "16_checker_testlib", sound_pair(dir, {dir.path() + "/answer", dir.path() + "/result", fifth}));
             EXPECT_EQ(r.status, 3) << fifth;
             EXPECT_EQ(one_line(r.err, "stderr").substr(0, 11), "FAIL usage:") << fifth;
             EXPECT_EQ(names_in(dir.path()), just_the_pair) << fifth;
         }
     }},
    {"testlib_option_without_its_value_fails", [] {
         // Not taken for the result file's name, which would be written.
         for (const char* name : {"--group", "--testset"}) {
             const temp_dir dir;
             const program_result r =
                 run_program("16_checker_testlib", sound_pair(dir, {dir.path() + "/answer", name}));
             EXPECT_EQ(r.status, 3) << name;
             EXPECT_EQ(one_line(r.err, "stderr"), std::string("FAIL ") + name + " needs a value");
             EXPECT_EQ(names_in(dir.path()), just_the_pair) << name;
         }
     }},
    {"unwritable_result_file_fails", [] {
         const temp_dir dir;
         // The folder "no" is never made, so the result file can't be created, and the failure has
         // to show in the exit status and on stderr.
         const strings args = sound_pair(dir, {dir.path() + "/answer", dir.path() + "/no/result"});
         const program_result r = run_program("16_checker_testlib", args);
         EXPECT_EQ(r.status, 3);
         EXPECT_EQ(one_line(r.err, "stderr").substr(0, 5), "FAIL ");
     }},
};

class testlib : public testing::TestWithParam<check> {};

TEST_P(testlib, judges) { GetParam().run(); }

// The shared judgings, run through each call, and this program's own checks become one list, each
// entry a test named by check_name.
INSTANTIATE_TEST_SUITE_P(protocol, testlib,
                         testing::ValuesIn(checks(testlib_calls, {std::begin(testlib_own), std::end(testlib_own)})),
                         check_name);

}  // namespace
