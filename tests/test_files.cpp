// SPDX-License-Identifier: MIT
#include "test_files.h"

#include <elf.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/socket.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Makes scratch directories and input texts for the tests and runs the project's programs as child
// processes. A run builds its command line from the wrapper's words, the program's path and the
// arguments, wires up the child's descriptors, feeds its standard input if asked, waits for it and
// reads back the files that caught its output. Those files live in a temp_dir of their own, so
// runs don't mix. The environment is looked up again on each run, so a change to it affects the
// runs that follow.
temp_dir::temp_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "checker_test.XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the real name is known
    // only after it returns.
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

temp_dir::~temp_dir() {
    // The overload with an error code doesn't throw on a file system error; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string temp_dir::write(const std::string& name, const std::string& content) const {
    std::string file = path_ + "/" + name;
    std::ofstream out(file, std::ios::binary);
    out << content;
    // Output is buffered, so a full disk may show only at the flush; a failed open is caught here
    // too, as the stream is already in a failed state.
    if (!out.flush()) throw std::runtime_error("can't write " + file);
    return file;
}

std::string counts(std::initializer_list<std::pair<char, std::int64_t>> letters) {
    std::array<std::int64_t, 26> cnt{};
    // at() throws for a character outside a to z, and a letter named twice keeps its last count.
    for (const auto& [letter, n] : letters) cnt.at(static_cast<std::size_t>(letter - 'a')) = n;
    std::string text;
    for (const std::int64_t n : cnt) text += std::to_string(n) + ' ';
    // The last separator becomes the newline: a=2, b=1 gives "2 1 0 ... 0" with no space at the
    // end.
    text.back() = '\n';
    return text;
}

namespace {

// The words of $CHECKER_WRAPPER, split at spaces; none when it is unset.
std::vector<std::string> wrapper_words() {
    std::vector<std::string> words;
    const char* w = std::getenv("CHECKER_WRAPPER");
    std::string word;
    // The loop also visits the terminating zero, so that the last word is stored before it stops.
    for (const char* p = w != nullptr ? w : ""; ; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    return words;
}

// Runs the program with stdout and stderr in two files, or both in the
// first when merged, and gives the exit status and what they hold.
program_result spawn(const std::string& name, const std::vector<std::string>& args, const run_setup& setup,
                     bool merged) {
    // Removed on return, after the result has read both files. Files, unlike pipes, let the child
    // write any amount while this side is still busy feeding it.
    const temp_dir out_dir;
    const std::string out_path = out_dir.path() + "/stdout";
    const std::string err_path = out_dir.path() + "/stderr";
    std::vector<std::string> words = wrapper_words();
    if (!words.empty() && std::getenv("WINEDEBUG") == nullptr) setenv("WINEDEBUG", "-all", 0);
    words.push_back(program_path(name));
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, which must not change until the child is
    // started.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Sharing one open file means sharing its offset, so the two streams follow each other instead
    // of overwriting; descriptor 1 must already be opened.
    if (merged) posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::array<int, 2> pipe_fds{-1, -1};
    if (setup.piped_input != nullptr) {
        const int made = setup.socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, pipe_fds.data()) : pipe(pipe_fds.data());
        if (made != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        // A child that kept a copy of the feeding end would never see the end of its input.
        posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    } else if (setup.stdin_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, setup.stdin_fd, 0);
    } else if (setup.no_stdin) {
        posix_spawn_file_actions_addclose(&actions, 0);
    } else {
        const std::string& in = setup.stdin_path.empty() ? std::string("/dev/null") : setup.stdin_path;
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    }
    if (!setup.fd3_path.empty()) {
        posix_spawn_file_actions_addopen(&actions, 3, setup.fd3_path.c_str(), O_RDONLY, 0);
    } else if (setup.fd3_closed && fcntl(3, F_GETFD) != -1) {
        posix_spawn_file_actions_addclose(&actions, 3);
    }
    // Paths given before the change of directory stay absolute, so this comes last.
    if (!setup.work_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.work_dir.c_str());
    pid_t pid = 0;
    // The actions run in the child before the program is looked up, so with work_dir set a
    // relative program path is resolved from that directory.
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw std::runtime_error("can't start " + words.front());

    bool cut = false;
    if (setup.piped_input != nullptr) {
        // With this copy left open, writing to a child that has exited would block once the buffer
        // is full instead of failing.
        close(pipe_fds[0]);
        // The program may stop reading early; a write that meets a closed pipe just ends the feed.
        std::signal(SIGPIPE, SIG_IGN);
        const char* p = setup.piped_input->data();
        std::size_t left = setup.piped_input->size();
        // A write may take fewer bytes than offered, so the rest is offered again.
        while (left > 0) {
            const ssize_t put = ::write(pipe_fds[1], p, left);
            if (put <= 0) {
                cut = true;
                break;
            }
            p += put;
            left -= static_cast<std::size_t>(put);
        }
        // Gives the child its end of input; it must come before the wait, or a child reading to
        // the end and this process would wait for each other.
        close(pipe_fds[1]);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    // A merged run never creates the stderr file, and reading it would give "<missing>", hence the
    // empty string.
    return {status, read_file(out_path), merged ? std::string() : read_file(err_path), cut};
}

}  // namespace

std::string program_path(const std::string& name) {
    const char* dir = std::getenv("CHECKER_BIN_DIR");
    const char* suffix = std::getenv("CHECKER_EXE_SUFFIX");
    return std::string(dir != nullptr ? dir : CHECKER_BIN_DIR) + "/" + name + (suffix != nullptr ? suffix : "");
}

run_result run_checker(const std::vector<std::string>& args, const std::string* piped_answer) {
    run_setup setup;
    setup.piped_input = piped_answer;
    const program_result r = spawn("16_checker", args, setup, true);
    return {r.status, r.out};
}

program_result run_program(const std::string& name, const std::vector<std::string>& args, const run_setup& setup) {
    return spawn(name, args, setup, false);
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // The iterator's order is unspecified, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool is_dynamic(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    Elf64_Ehdr eh{};
    if (!f.read(reinterpret_cast<char*>(&eh), sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return false;
    for (int i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph{};
        // Steps by the entry size the file itself states: offset 64 and size 56 put entry 2 at
        // byte 176.
        f.seekg(static_cast<std::streamoff>(eh.e_phoff + static_cast<std::uint64_t>(i) * eh.e_phentsize));
        if (!f.read(reinterpret_cast<char*>(&ph), sizeof ph)) return false;
        // This entry names the loader, so a static position-independent program, which has a
        // dynamic section but no such entry, gives false.
        if (ph.p_type == PT_INTERP) return true;
    }
    return false;
}

