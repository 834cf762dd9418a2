// SPDX-License-Identifier: MIT
#pragma once

// One of the checker's input files, open read-only for the whole run. Bytes
// are read front to back through a block buffer; a regular file can also be
// read at any offset through a second buffer, which lets the palindrome scan
// look at the far end of the answer without reading what lies between. The
// buffers are members, so an input_file belongs in static storage, not on a
// small stack.

#include <cstddef>
#include <cstdint>

#include "os_file.h"

class input_file {
public:
    static constexpr std::size_t block = std::size_t{64} * 1024;

    input_file() = default;
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;

    // Opens path read-only (binary), or takes an inherited descriptor or
    // standard input; the cursor starts at the front either way.
    bool open(const char* path) { restart(); return file_.open(path); }
    bool open_fd(int fd) { restart(); return file_.open_fd(fd); }
    bool open_stdin() { return open_fd(0); }
    bool is_open() const { return file_.is_open(); }
    void close() { file_.close(); }
    // Widens a pipe before anything is read from it (os_file::widen_pipe),
    // the front buffer its scratch space; does nothing once a read is made.
    void widen_pipe() {
        if (buf_off_ == 0 && len_ == 0) file_.widen_pipe(front_, block);
    }

    // The next byte without consuming it, or -1 at the end of the file or
    // after a read error (failed() tells which).
    int peek() { return pos_ < len_ || fill() ? front_[pos_] : -1; }
    // Consumes the byte that peek() gave.
    void skip() { ++pos_; }
    // True once a read has failed for a reason other than the end of the file.
    bool failed() const { return failed_; }

    // Consumes whitespace, as isspace() means it in the "C" locale.
    void skip_space();

    // Reads a pipe to its end through the block buffer, dropping what it
    // reads, so that its writer never writes to a reader that has gone. A
    // file or a device is left as it is.
    void drain();

    // Consumes up to n bytes and points p at them; gives how many, 0 only at
    // the end of the file or on a read error. Valid until the next read.
    std::size_t next(const unsigned char*& p, std::size_t n);

    // Points p at up to n bytes from the cursor without consuming them;
    // gives how many, fewer than n only when the file has no more. n is at
    // most 64.
    std::size_t look(const unsigned char*& p, std::size_t n);

    // The file offset of the byte peek() gives, counted from where the file
    // was when it was opened.
    std::int64_t offset() const { return buf_off_ + static_cast<std::int64_t>(pos_); }

    // The n bytes at offset off when all of them are in the front buffer
    // now, or nullptr. Valid until the next read.
    const unsigned char* buffered(std::int64_t off, std::size_t n) const;

    // Whether read_at works (a regular file).
    bool positional() const { return file_.positional(); }
    // Reads up to n <= block bytes at offset off into the second buffer and
    // points p at them, leaving the cursor alone; gives how many, fewer only
    // at the end of the file or on a read error (failed() tells which).
    std::size_t read_at(std::int64_t off, const unsigned char*& p, std::size_t n);

private:
    bool fill();
    void restart() { at_end_ = failed_ = false; buf_off_ = 0; pos_ = len_ = 0; }

    os_file file_;
    bool at_end_ = false;
    bool failed_ = false;
    std::int64_t buf_off_ = 0;  // offset of front_[0]
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    // Not cleared: only bytes a read put there are looked at, and clearing
    // would touch every page of them on every run. Page-aligned: the kernel
    // copies whole pages into them and the vector loops read whole lines.
    alignas(4096) unsigned char front_[block];
    alignas(4096) unsigned char back_[block];
};

constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(int c) { return c >= 'a' && c <= 'z'; }

// How read_int ended.
enum class int_read { none, value, clamped };

// Reads an optional sign and then decimal digits, as "%d" and atoi() read
// them once whitespace is behind, clamping the value to the 32-bit range the
// way strtol() clamps (and saying so). Gives none, leaving value alone, when
// no digit follows; a sign before the non-digit stays consumed, the
// non-digit does not.
int_read read_int(input_file& in, std::int32_t& value);
