// SPDX-License-Identifier: MIT
// 16_checker_boca as BOCA's autojudge runs a compare script, alone and in
// a package made from BOCA's problem template.

#include <sys/wait.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "protocol_harness.h"

namespace {

// What BOCA makes of one compare run: compout's lines as PHP's file() gives
// them, each without its "\n" (and a Windows build's "\r").
strings boca_lines(const std::string& compout) {
    strings lines;
    std::size_t at = 0;
    while (at < compout.size()) {
        const std::size_t end = std::min(compout.find('\n', at), compout.size());
        std::string line = compout.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// PHP's trim(): blanks and NUL bytes off both ends.
std::string php_trim(const std::string& s) {
    const std::string blanks(" \t\n\r\v\0", 6);
    const std::size_t first = s.find_first_not_of(blanks);
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A text as BOCA's sanitizeText() stores it: HTML-escaped, then backslashed.
std::string boca_sanitized(const std::string& s) {
    std::string escaped;
    for (const char ch : s) {
        if (ch == '&') escaped += "&amp;";
        else if (ch == '<') escaped += "&lt;";
        else if (ch == '>') escaped += "&gt;";
        else if (ch == '"') escaped += "&quot;";
        else if (ch == '\'') escaped += "&#39;";
        else if (ch == '`') escaped += "&#96;";
        else if (ch == '\\') escaped += "\\\\";
        else if (ch == '\0') escaped += "\\0";
        else escaped += ch;
    }
    return escaped;
}

// compare TEAM_OUTPUT JURY_OUTPUT TEST_INPUT, as BOCA's autojudge calls it:
// in the run's folder, with team/, output/ and input/ in it and both
// streams in one file. Exit 4 YES, 6 wrong answer; any other status BOCA
// reports as a runtime error, with compout's last line dropped and its
// earlier lines kept in the run's stderr: a broken test must say its
// reason there. A verdict's text must reach the judges whole.
reply run_boca(const judging& c) {
    const temp_dir dir;
    for (const char* folder : {"team", "output", "input"}) std::filesystem::create_directory(dir.path() + "/" + folder);
    const std::string team = place(dir, "team/file1", c.output);
    const std::string jury = place_jury(dir, c, "output/file1");
    const std::string input = place(dir, "input/file1", c.input);
    run_setup setup;
    setup.work_dir = dir.path();
    const strings before = names_in(dir.path());
    const program_result r = run_program("16_checker_boca", {team, jury, input}, setup);

    EXPECT_EQ(names_in(dir.path()), before);
    // Both streams go to one file: text on one of them keeps its order.
    EXPECT_EQ(r.err, "");
    const strings lines = boca_lines(r.out);
    const outcome o = by_status(r.status, 4, 6, 43);
    if (o == outcome::failed) {
        EXPECT_EQ(lines.size(), 2u) << r.out;
        if (lines.size() != 2) return {o, "", ""};
        EXPECT_EQ(lines[0], lines[1]);
        const std::string prefix = "judge error: ";
        EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix);
        EXPECT_LE(lines[0].size(), max_judge_line);
        return {o, lines[0].substr(std::min(prefix.size(), lines[0].size())), ""};
    }
    one_line(r.out, "compout");
    // The judges read the last line trimmed and cut to 200 bytes, sanitized,
    // after the answer's name; that is cut to 200 again.
    const std::string text = php_trim(lines.empty() ? "" : lines.back()).substr(0, 200);
    const std::string shown = (o == outcome::accepted ? "(YES)" : "(Wrong answer)") + boca_sanitized(text);
    EXPECT_LE(shown.size(), 200u) << "the judges see it cut: " << shown;
    return {o, text, ""};
}

const std::vector<call> boca_calls = {{"boca", run_boca}};

const check boca_own[] = {
    {"short_command_line_fails", [] {
         const temp_dir dir;
         const program_result r = run_program("16_checker_boca", sound_pair(dir));
         EXPECT_EQ(r.status, 43);
         const strings lines = boca_lines(r.out);
         ASSERT_EQ(lines.size(), 2u) << r.out;
         EXPECT_EQ(lines[0].substr(0, 19), "judge error: usage:");
         EXPECT_EQ(lines[1], lines[0]);
     }},
    {"quoted_bytes_reach_the_judges_whole", [] {
         // Each byte the quote shows that BOCA escapes again, the widest first.
         for (const std::string& answer : {std::string(40, '"'), std::string(40, '\\'), std::string(40, '\''),
                                           std::string("<&>`'\"\\<&>`'\"\\"), std::string(40, '\0')}) {
             SCOPED_TRACE(answer);
             expect_judged(boca_calls, {"quotes", bytes_of(ab_1_1), bytes_of(answer), outcome::rejected, {"but it is"}});
         }
     }},
};

// BOCA's problem template (doc/problemexamples/problemtemplate/ in BOCA's
// sources), the folders a package keeps of it: their file names as the
// template has them, with stand-ins for its scripts. Its compile/ has pas,
// which its run/ and limits/ have not. A limits/EXT prints the template's
// four limits; the other stand-ins exit 0, as the template's compile/, run/
// and tests/ scripts do on an autojudge with their compilers.
const char* const template_languages[] = {"c", "cc", "cpp", "java", "kt", "py2", "py3"};
const char* const template_compile_only[] = {"pas"};
const char* const template_tests[] = {"c", "cpp", "kt", "py2", "py3"};
const char* const stand_in = "#!/bin/sh\nexit 0\n";
const char* const limits_stand_in = "#!/bin/sh\necho 1\necho 1\necho 1024\necho 1024\nexit 0\n";
// A test's name, and the package's folder: data, never a command.
const std::string boca_test = "t 1;$(x) 'q\"*";
const std::string package_folder = "package; $(x) 'q\"";

// PHP's escapeshellarg().
std::string shell_quoted(const std::string& s) {
    std::string quoted = "'";
    for (const char ch : s) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Runs a command line through /bin/sh in dir, as PHP's system() does, and
// gives its exit status (-1 when it did not exit).
int system_in(const std::string& dir, const std::string& command) {
    const int w = std::system(("cd " + shell_quoted(dir) + " && " + command).c_str());
    return WIFEXITED(w) ? WEXITSTATUS(w) : -1;
}

// Every path under dir, relative to it, sorted.
strings files_under(const std::string& dir) {
    strings names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        names.push_back(std::filesystem::relative(e.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes content at dir/name, the folders on the way made, with an unzipped file's mode.
void put(const std::string& dir, const std::string& name, const std::string& content) {
    const std::filesystem::path path = dir + "/" + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(0644));
}

// compare/EXT of this build's 16_checker_boca, over whatever is there. A
// link: tests/compare's chmod then leaves the program as it is.
void put_compare(const std::string& package, const std::string& ext) {
    const std::string path = package + "/compare/" + ext;
    std::filesystem::remove(path);
    std::filesystem::create_symlink(std::filesystem::absolute(program_path("16_checker_boca")), path);
}

// The package a contest director makes as the README says: the template's
// kept folders and its compare/, ours over that and tests/compare beside
// its tests/, and the one test c as NAME in input/ and output/ (the jury's
// output, which is never read, "zz"). Gives the package's folder.
std::string template_package(const temp_dir& dir, const judging& c) {
    std::string p = dir.path() + "/" + package_folder;
    put(p, "description/desc.txt", "the statement\n");
    put(p, "description/problem.info", "basename=palindrome\nfullname=Palindrome\ndescfile=desc.txt\n");
    for (const char* ext : template_languages) {
        put(p, std::string("compile/") + ext, stand_in);
        put(p, std::string("run/") + ext, stand_in);
        put(p, std::string("limits/") + ext, limits_stand_in);
        put(p, std::string("compare/") + ext, stand_in);
        put_compare(p, ext);
    }
    for (const char* ext : template_compile_only) put(p, std::string("compile/") + ext, stand_in);
    for (const char* ext : template_tests) put(p, std::string("tests/") + ext, stand_in);
    put(p, "tests/compare", read_file(CHECKER_SOURCE_DIR "/judges/boca/tests/compare"));
    put(p, "input/" + boca_test, c.input.content);
    put(p, "output/" + boca_test, "zz\n");
    return p;
}

// What the autojudge makes of the package when it first unpacks it: each
// tests/ script in name order, made executable, run in tests/ with its
// streams to tests/stdout and tests/stderr; the first to fail gives the
// run up. said is tests/compare's standard output. Nothing may be left in
// the package but those two files.
struct unpacking {
    bool refused;
    std::string said;
};
unpacking boca_unpack(const std::string& p) {
    const strings before = files_under(p);
    unpacking u{false, ""};
    for (const std::string& name : names_in(p + "/tests")) {
        const std::string script = (std::filesystem::path(p) / "tests" / name).string();
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // Quoted, where BOCA's escapeshellcmd() would split the path at its blank.
        const int status = system_in(p + "/tests", shell_quoted(script) + " >stdout 2>stderr");
        if (name == "compare") u.said = read_file(p + "/tests/stdout");
        if (status != 0) {
            EXPECT_EQ(name, "compare") << "a stand-in of the template's tests/ failed";
            u.refused = true;
            break;
        }
    }
    EXPECT_EQ(files_under(p), with(before, {"tests/stderr", "tests/stdout"})) << "files left behind";
    return u;
}

// One run in EXT as the autojudge judges it: a fresh folder with the
// package's compare/EXT, input/ and output/, the team's output in team/,
// and compare/EXT called through the shell, both streams to compout. A
// test that reaches a run is sound, so only YES or a wrong answer may come.
reply boca_run(const std::string& p, const std::string& ext, const judging& c) {
    SCOPED_TRACE("compare/" + ext);
    const temp_dir run;
    const std::string& d = run.path();
    for (const char* folder : {"compare", "input", "output", "team"}) {
        std::filesystem::create_directory(d + "/" + folder);
    }
    std::filesystem::copy_symlink(p + "/compare/" + ext, d + "/compare/" + ext);
    for (const char* folder : {"input", "output"}) {
        const std::filesystem::path test = std::filesystem::path(folder) / boca_test;
        std::filesystem::copy_file(p / test, d / test);
    }
    put(d, "team/" + boca_test, c.output.content);
    const strings before = files_under(d);
    const int status =
        system_in(d, shell_quoted(d + "/compare/" + ext) + " " + shell_quoted(d + "/team/" + boca_test) + " " +
                         shell_quoted(d + "/output/" + boca_test) + " " + shell_quoted(d + "/input/" + boca_test) +
                         " >compout 2>&1");
    EXPECT_EQ(files_under(d), with(before, {"compout"})) << "files left behind";
    const std::string compout = read_file(d + "/compout");
    if (status != 4 && status != 6) {
        ADD_FAILURE() << "tests/ let through a test that compare/" << ext << " can't judge: status " << status << ": "
                      << compout;
        return {outcome::failed, "", ""};
    }
    one_line(compout, "compout");
    const strings lines = boca_lines(compout);
    const std::string text = php_trim(lines.empty() ? "" : lines.back()).substr(0, 200);
    return {status == 4 ? outcome::accepted : outcome::rejected, text, ""};
}

// The judging through a package made from the template: refused when it is
// first unpacked (the staff read tests/compare's first fault in the
// autojudge's log), or else judged alike by every language the template
// runs. A refusal's text is the checker's reason in that line.
reply run_boca_template(const judging& c) {
    const temp_dir dir;
    const std::string p = template_package(dir, c);
    const unpacking u = boca_unpack(p);
    if (u.refused) {
        // Past the lines that say which languages are left alone.
        std::string first;
        for (const std::string& line : boca_lines(u.said)) {
            first = line;
            if (line.rfind("not checked: ", 0) != 0) break;
        }
        const std::string prefix = "judge error: ";
        const std::size_t at = first.find(prefix);
        return {outcome::failed, at == std::string::npos ? first : first.substr(at + prefix.size()), ""};
    }
    EXPECT_EQ(u.said.substr(0, u.said.find('\n')),
              "not checked: compile/pas, no run/pas, no limits/pas: BOCA can't run pas in this package");
    reply first = boca_run(p, template_languages[0], c);
    for (auto ext = std::next(std::begin(template_languages)); ext != std::end(template_languages); ++ext) {
        const reply r = boca_run(p, *ext, c);
        EXPECT_STREQ(name_of(r.result), name_of(first.result));
        EXPECT_EQ(r.jury, first.jury);
    }
    return first;
}
const std::vector<call> boca_template_calls = {{"template package", run_boca_template}};

// A package from the template with one sound test, changed by edit: what
// its first unpacking must make of it.
struct package_change {
    const char* name;
    std::function<void(const std::string& p)> edit;
    bool refused;
    std::string line;  // a whole line tests/compare prints
};
const package_change package_changes[] = {
    {"as_the_template_has_it", [](const std::string&) {}, false, "7 judgements, every test judged"},
    // pas made a language BOCA runs, with no compare/pas.
    {"a_language_boca_runs_without_its_compare",
     [](const std::string& p) {
         put(p, "run/pas", stand_in);
         put(p, "limits/pas", limits_stand_in);
     },
     true, "no compare/pas for compile/pas, run/pas and limits/pas: BOCA would judge every run in pas a runtime error"},
    {"a_language_added_with_its_compare",
     [](const std::string& p) {
         put(p, "run/pas", stand_in);
         put(p, "limits/pas", limits_stand_in);
         put(p, "compare/pas", stand_in);
         put_compare(p, "pas");
     },
     false, "8 judgements, every test judged"},
    {"a_language_without_its_limits",
     [](const std::string& p) { std::filesystem::remove(p + "/limits/kt"); }, false,
     "not checked: compile/kt, no limits/kt: BOCA can't run kt in this package"},
    {"a_compare_for_a_language_the_package_lacks",
     [](const std::string& p) {
         for (const char* folder : {"/compile/", "/run/", "/limits/"}) std::filesystem::remove(p + folder + "py2");
     },
     false, "not checked: compare/py2, no compile/py2, no run/py2, no limits/py2: BOCA can't run py2 in this package"},
    {"an_input_without_output", [](const std::string& p) { std::filesystem::remove(p + "/output/" + boca_test); },
     true, "input/" + boca_test + ": no output/" + boca_test + ", so BOCA never judges it"},
    {"no_test", [](const std::string& p) { std::filesystem::remove_all(p + "/input"); }, true,
     "no test was judged: no compare/EXT, or no input/"},
};

std::vector<check> template_checks() {
    std::vector<check> all;
    for (const judging& c : judgings()) {
        // A package holds each test's input and output, and BOCA writes the
        // team's output whatever the run did: the rest can't come from one.
        if (c.input.kind != file_spec::bytes || c.output.kind != file_spec::bytes || !c.jury_file) continue;
        all.push_back({c.name, [c] { expect_judged(boca_template_calls, c); }});
    }
    for (const package_change& change : package_changes) {
        all.push_back({change.name, [&change] {
                           const temp_dir dir;
                           const judging sound{"", bytes_of(ab_2_1), bytes_of("aba"), outcome::accepted, {}};
                           const std::string p = template_package(dir, sound);
                           change.edit(p);
                           const unpacking u = boca_unpack(p);
                           EXPECT_EQ(u.refused, change.refused) << u.said;
                           EXPECT_NE(("\n" + u.said).find("\n" + change.line + "\n"), std::string::npos) << u.said;
                       }});
    }
    return all;
}

class boca : public testing::TestWithParam<check> {};

TEST_P(boca, judges) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(protocol, boca,
                         testing::ValuesIn(checks(boca_calls, {std::begin(boca_own), std::end(boca_own)})), check_name);
// Outside protocol/*: the programs of other builds (Windows ones too) are
// not shell commands on this host.
INSTANTIATE_TEST_SUITE_P(template_package, boca, testing::ValuesIn(template_checks()), check_name);

}  // namespace
