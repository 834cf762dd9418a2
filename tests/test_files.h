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
