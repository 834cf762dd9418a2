// SPDX-License-Identifier: MIT
#pragma once

// The fuzz targets' bytes as files the checker can open: a memory file (a
// regular file, read from both ends) or a pipe that already holds them.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

inline int memory_file(const std::string& bytes) {
    const int fd = memfd_create("fuzz", 0);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    return fd;
}

inline int pipe_file(const std::string& bytes) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    // Room for all of the bytes, so they can be written before they are read.
    if (fcntl(fds[1], F_SETPIPE_SZ, 1 << 20) < 0) std::abort();
    if (write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    close(fds[1]);
    return fds[0];
}
