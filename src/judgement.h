#pragma once

// One whole judgement with its reason, for the judge protocols: opens both
// files, reads the counts, judges the answer and closes them. The protocols
// map its outcome and messages onto their own exit codes and channels: the
// jury's message holds every fact, the contestant's none of the test's.

#include "verdict.h"

enum class outcome {
    accepted,
    rejected,
    failed,  // the checker could not judge: a file can't be read or the test is broken
};

struct judgement {
    outcome result = outcome::failed;
    message jury;
    message contestant;
};

// Judges the answer at ans_path, or on standard input when ans_path is
// nullptr, against the test input at in_path. Call it once per process: the
// files it reads through live in static storage.
judgement judge(const char* in_path, const char* ans_path);

// Writes text and a newline to the file at path, for the protocols that
// take their message or score in a file. False when it can't be written.
bool write_line(const char* path, const char* text);
