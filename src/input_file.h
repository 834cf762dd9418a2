#pragma once

#include <cstddef>
#include <cstdint>

// One of the checker's two input files, open read-only for the whole run.
// Bytes are read front to back through a block buffer; a regular file can
// also be mapped at any offset, which lets the palindrome scan look at both
// ends of the answer without copying it or holding it whole.
class input_file {
public:
    static constexpr std::size_t block = std::size_t{64} * 1024;

    explicit input_file(const char* path);  // opens path read-only
    explicit input_file(int fd);            // takes ownership of an open fd
    ~input_file() { close(); }
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;

    bool is_open() const { return fd_ >= 0; }
    void close();

    // The next byte without consuming it, or -1 at the end of the file or
    // after a read error (failed() tells which).
    int peek() { return pos_ < len_ || fill() ? buf_[pos_] : -1; }
    // Consumes the byte that peek() gave.
    void skip() { ++pos_; }
    // True once a read has failed for a reason other than end of file.
    bool failed() const { return failed_; }

    // Consumes whitespace, as isspace() means it in the "C" locale.
    void skip_space();

    // The file offset of the byte peek() gives.
    std::int64_t offset() const { return buf_off_ + static_cast<std::int64_t>(pos_); }

    // The size of a regular file, or -1 for anything else (pipe, device).
    std::int64_t regular_size() const;

    // Consumes up to n bytes into out; gives how many it got, fewer only at
    // the end of the file or on a read error.
    std::size_t read(unsigned char* out, std::size_t n);

    // The n bytes at file offset off when all of them are in the block
    // buffer now, or nullptr. Valid until the next read.
    const unsigned char* buffered(std::int64_t off, std::size_t n) const;

    // Maps n bytes at offset off of a regular file read-only; gives their
    // first byte, or nullptr when they can't be mapped. The mapping lasts as
    // long as v, or until v maps something else.
    class view;
    const unsigned char* map(std::int64_t off, std::size_t n, view& v) const;

private:
    bool fill();

    int fd_;
    bool at_end_ = false;
    bool failed_ = false;
    std::int64_t buf_off_ = 0;  // file offset of buf_[0]
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    // Left uninitialised: only bytes that a read put there are looked at, and
    // clearing it would cost a fresh page of memory every 4 KiB.
    unsigned char buf_[block];
};

// A read-only mapping of part of an input_file.
class input_file::view {
public:
    view() = default;
    ~view() { unmap(); }
    view(const view&) = delete;
    view& operator=(const view&) = delete;

private:
    friend class input_file;
    void unmap();
    void* base_ = nullptr;
    std::size_t len_ = 0;
};

constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Reads an optional sign and then decimal digits, as "%d" and atoi() read
// them once whitespace is behind, clamping the value to the 32-bit range the
// way strtol() clamps. Gives false, leaving value alone, when no digit
// follows; a sign before the non-digit stays consumed, the non-digit does not.
bool read_int(input_file& in, std::int32_t& value);
