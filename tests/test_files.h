// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A fresh directory for one test's files, removed with them at the end.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::string& path() const { return path_; }
    // Writes content to a file in the directory and gives its path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

// A test input: 26 counts, the ones named and zero for the rest.
std::string counts(std::initializer_list<std::pair<char, std::int64_t>> letters);

struct run_result {
    int status;          // the exit status, or -1 when the checker did not exit normally
    std::string output;  // everything it wrote to stdout and stderr
};

// Runs the checker with these arguments. With piped_answer, stdin is a pipe
// that is fed those bytes while the checker runs.
run_result run_checker(const std::vector<std::string>& args, const std::string* piped_answer = nullptr);

// Where the program NAME of this project is: $CHECKER_BIN_DIR/NAME$CHECKER_EXE_SUFFIX,
// the build's own directory and no suffix by default, so that the same tests
// can judge other builds (single-file, Windows under Wine).
std::string program_path(const std::string& name);

// How run_program sets a program up.
struct run_setup {
    const std::string* piped_input = nullptr;  // stdin is a pipe fed these bytes
    bool socket = false;                       // or, with piped_input, one end of a socket pair fed them
    int stdin_fd = -1;                         // else stdin is this descriptor, its file offset shared
    std::string stdin_path;                    // else stdin reads this path; empty is /dev/null
    bool no_stdin = false;                     // else stdin is closed
    std::string work_dir;                      // where it runs; empty is here
    // Descriptor 3, where jd4 hands a judge the test input: this path read
    // (a FIFO's writer must be on its way), or closed when fd3_closed.
    std::string fd3_path;
    bool fd3_closed = false;
};

struct program_result {
    int status;       // the exit status, or -1 when it did not exit normally
    std::string out;  // what it wrote to stdout
    std::string err;  // and to stderr
    bool feed_cut = false;  // a write of piped_input met a pipe whose reader had gone
};

// Runs program_path(name) with these arguments, after $CHECKER_WRAPPER's
// words when that is set (e.g. a Wine loader, run with WINEDEBUG=-all).
program_result run_program(const std::string& name, const std::vector<std::string>& args, const run_setup& setup = {});

// The names in a directory, sorted.
std::vector<std::string> names_in(const std::string& dir);

// A file's bytes, or "<missing>" when it can't be opened.
std::string read_file(const std::string& path);

// Whether the program at path asks for a dynamic loader, which maps the
// libraries with mmap before main and so can't run under a strict filter.
bool is_dynamic(const std::string& path);
