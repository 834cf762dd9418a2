// SPDX-License-Identifier: MIT
#pragma once

// The operating system's side of reading a file (open, read from the front,
// read at an offset, close) and of the judge protocols' output. Everything
// the checker asks of the system is in os_file.cpp: POSIX calls on Linux, the
// C library's stdio (binary mode, one handle that reads at an offset by
// seeking) on Windows or when built with CHECKER_STDIO.

#include <cstddef>
#include <cstdint>
#include <cstdio>

class os_file {
public:
    os_file() = default;
    os_file(const os_file&) = delete;
    os_file& operator=(const os_file&) = delete;

    // Opens path read-only, in binary mode. False when it can't be opened.
    bool open(const char* path);
    // Takes a descriptor the process was started with, in binary mode:
    // standard input (0), or another (a judge may hand the test input on 3).
    // False when it is not open.
    bool open_fd(int fd);
    bool is_open() const;
    void close();

    // Reads up to n bytes at the front cursor; gives how many, 0 at the end
    // of the file, -1 on a read error.
    std::ptrdiff_t read(unsigned char* out, std::size_t n);

    // Whether read_at works: the file is a regular file (standard input too,
    // when it is redirected from one).
    bool positional() const { return positional_; }
    // Whether the file is a pipe or a socket: its end comes only when the
    // writer closes it, and a writer still writing when the reader has gone
    // meets a closed pipe.
    bool piped() const { return piped_; }
    // Reads up to n bytes at offset off, counted from where the front cursor
    // stood when the file was opened, without moving the front cursor.
    // Gives how many, fewer only at the end of the file, or -1 on an error.
    std::ptrdiff_t read_at(std::int64_t off, unsigned char* out, std::size_t n);

    // Asks for a larger pipe when the file is a pipe (not a socket, a
    // terminal or a regular file) and the process runs under no system-call
    // filter and no tracer, which could kill it on a call they don't list:
    // up to 1 MiB, as far as the system allows, where it holds less. Its
    // writer may then run 1 MiB ahead of the reader, not 64 KiB. The n
    // bytes at scratch hold what it reads of /proc on the way; a refusal
    // changes nothing. Linux only; elsewhere it does nothing.
    void widen_pipe(unsigned char* scratch, std::size_t n);

private:
    bool positional_ = false;
    bool piped_ = false;
    bool borrowed_ = false;  // standard input or an inherited descriptor: left open at close
    std::int64_t base_ = 0;  // file offset of the front cursor at open
#if defined(_WIN32) || defined(CHECKER_STDIO)
    // One handle serves both cursors: a second open of the path could meet
    // another file, were the path renamed in between.
    std::FILE* file_ = nullptr;
    bool moved_ = false;     // read_at left the handle away from the front cursor
    std::int64_t front_ = 0; // bytes read at the front cursor since
#else
    int fd_ = -1;
    bool fifo_ = false;  // a pipe, not a socket
#endif
};

// The judge protocols' output: each call writes all of its bytes or says
// that it could not, and none of them raises a signal once quiet_writes()
// has run.

// Makes a reader-less pipe (SIGPIPE) and a file-size limit (SIGXFSZ) fail
// the write that meets them instead of killing the process. Does nothing
// where there are no such signals.
void quiet_writes();

// Writes the n bytes at p to standard output (fd 1) or standard error
// (fd 2). False unless all of them were written.
bool write_stream(int fd, const char* p, std::size_t n);

// Makes the n bytes at p the whole of the file at path: created if it does
// not exist, emptied if it does, and never opened through a symlink. When
// the write fails, a file this call created is removed and a regular file it
// emptied is left empty, so nothing half written claims a verdict. A device
// (/dev/null, /dev/full) is written to and never removed; a symlink, even
// /dev/stdout, is refused. False unless all of the bytes were written.
bool write_file(const char* path, const char* p, std::size_t n);
