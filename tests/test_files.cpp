#include "test_files.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

temp_dir::temp_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "checker_test.XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string temp_dir::write(const std::string& name, const std::string& content) const {
    std::string file = path_ + "/" + name;
    std::ofstream out(file, std::ios::binary);
    out << content;
    if (!out.flush()) throw std::runtime_error("can't write " + file);
    return file;
}

std::string counts(std::initializer_list<std::pair<char, std::int64_t>> letters) {
    std::array<std::int64_t, 26> cnt{};
    for (const auto& [letter, n] : letters) cnt.at(static_cast<std::size_t>(letter - 'a')) = n;
    std::string text;
    for (const std::int64_t n : cnt) text += std::to_string(n) + ' ';
    text.back() = '\n';
    return text;
}

run_result run_checker(const std::vector<std::string>& args, const std::string* piped_answer) {
    const temp_dir out_dir;
    const std::string out_path = out_dir.path() + "/output";
    std::vector<char*> argv;
    std::string program = std::string(CHECKER_BIN_DIR) + "/16_checker";
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::array<int, 2> pipe_fds{-1, -1};
    if (piped_answer != nullptr) {
        if (pipe(pipe_fds.data()) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw std::runtime_error("posix_spawn failed");

    if (piped_answer != nullptr) {
        close(pipe_fds[0]);
        // The checker may stop reading early; a write that meets a closed pipe just ends the feed.
        std::signal(SIGPIPE, SIG_IGN);
        const char* p = piped_answer->data();
        std::size_t left = piped_answer->size();
        while (left > 0) {
            const ssize_t put = ::write(pipe_fds[1], p, left);
            if (put <= 0) break;
            p += put;
            left -= static_cast<std::size_t>(put);
        }
        close(pipe_fds[1]);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    std::ifstream in(out_path, std::ios::binary);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, output};
}
