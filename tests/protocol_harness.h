// SPDX-License-Identifier: MIT
#pragma once

// What a judge protocol's test needs around its runner. A protocol's file
// gives a run_NAME that runs its program the way its judge does and turns
// what the judge would read into a reply; it lists the ways its judge calls
// it as calls, and gets from checks() one test per judging (every row of
// the verdict table and every kind of judge error), each held to the
// outcome and to the core's own texts, followed by its own checks. One
// suite per protocol: --gtest_filter='protocol/kattis.*'.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "judgement.h"
#include "test_files.h"
#include "verdict_table.h"

using strings = std::vector<std::string>;

// One file the judgement reads: these bytes, or no file at all, or a
// directory, which opens on Linux but can't be read.
struct file_spec {
    enum { bytes, missing, directory } kind = bytes;
    std::string content;
};
file_spec bytes_of(std::string s);
extern const file_spec no_file;
extern const file_spec a_directory;

// A test input and a contestant's output, and what the judge must be told.
struct judging {
    std::string name;
    file_spec input;
    file_spec output;
    outcome expected;
    strings says;           // pieces of the message
    bool says_all = false;  // says is one piece, the whole message
    bool jury_file = true;  // whether the jury's answer exists; no protocol may read it
};

// What the judge reads back from one run: the outcome and the texts of the
// channels the protocol has, as the judge reads them ("" where it has none).
struct reply {
    outcome result;
    std::string jury;
    std::string contestant;
};

// Whose text a program puts on its one channel.
enum class view { jury, contestant };
reply shown(outcome o, view v, const std::string& text);

const char* name_of(outcome o);

// Every judging a protocol is held to: the verdict table's rows, then each
// cause of a judge error.
std::vector<judging> judgings();

// Puts f at dir/name (or leaves that path empty) and gives the path.
std::string place(const temp_dir& dir, const std::string& name, const file_spec& f);

// The jury's answer, wrong for nearly every test: a program that judged it
// in place of the contestant's output would give other verdicts.
std::string place_jury(const temp_dir& dir, const judging& c, const std::string& name = "answer");

// UOJ keeps the first 100 characters of the checker's line, the outcome
// word included: every line a protocol writes fits in that. Named apart
// from the core's max_line, the shorter bound of its own texts.
constexpr std::size_t max_judge_line = 100;

// The text of s, which must be one line; Windows builds end it with \r\n.
std::string one_line(const std::string& s, const char* what);

// names with added, sorted.
strings with(strings names, const strings& added);

// The outcome a status stands for in a protocol; any other is a fault.
outcome by_status(int status, int accepted, int rejected, int failed);

// Whether the programs under test are Windows builds (run under Wine).
bool windows_build();

// Windows builds end standard error's lines with \r\n.
std::string without_cr(std::string s);

// Java's String.split(delimiter) for a delimiter with no regex character
// in it: the pieces between its occurrences, trailing empty ones dropped.
strings java_split(const std::string& s, const std::string& delimiter);

// One way a judge calls a protocol's program.
struct call {
    const char* name;
    std::function<reply(const judging&)> run;
};

// The texts the core gives for this judging, to hold each channel to.
judgement expected_texts(const judging& c);

// The judging through each call: its outcome, its message, and every
// verdict's texts the core's.
void expect_judged(const std::vector<call>& calls, const judging& c);

// A test of one protocol: a judging through each of its calls, or a check of its own.
struct check {
    std::string name;
    std::function<void()> run;
};
void PrintTo(const check& c, std::ostream* os);
std::string check_name(const testing::TestParamInfo<check>& info);

// Every judging through calls, then own.
std::vector<check> checks(const std::vector<call>& calls, std::vector<check> own);

// The paths of a sound test input (a 2, b 1) and of a right answer to it,
// in dir, followed by more.
strings sound_pair(const temp_dir& dir, const strings& more = {});
// The names sound_pair leaves in its folder.
extern const strings just_the_pair;
