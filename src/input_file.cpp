#include "input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

input_file::input_file(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}

input_file::input_file(int fd) : fd_(fd) {}

void input_file::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool input_file::fill() {
    if (at_end_ || failed_ || fd_ < 0) return false;
    buf_off_ += static_cast<std::int64_t>(len_);
    pos_ = len_ = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buf_, block);
        if (got > 0) {
            len_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            at_end_ = true;
            return false;
        }
        if (errno != EINTR) {
            failed_ = true;
            return false;
        }
    }
}

namespace {

// True when all 64 bytes are whitespace; written without an early exit so
// the compiler turns it into a few vector compares.
bool all_space(const unsigned char* p) {
    bool all = true;
    for (int i = 0; i < 64; ++i) all &= is_space(p[i]);
    return all;
}

}  // namespace

void input_file::skip_space() {
    for (;;) {
        if (pos_ == len_ && !fill()) return;
        while (len_ - pos_ >= 64 && all_space(buf_ + pos_)) pos_ += 64;
        while (pos_ < len_ && is_space(buf_[pos_])) ++pos_;
        if (pos_ < len_) return;
    }
}

std::int64_t input_file::regular_size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

std::size_t input_file::read(unsigned char* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n && (pos_ < len_ || fill())) {
        const std::size_t k = std::min(n - got, len_ - pos_);
        std::memcpy(out + got, buf_ + pos_, k);
        pos_ += k;
        got += k;
    }
    return got;
}

bool input_file::read_at(std::int64_t off, unsigned char* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, out + got, n - got, off + static_cast<std::int64_t>(got));
        if (r > 0) {
            got += static_cast<std::size_t>(r);
        } else if (r == 0 || errno != EINTR) {
            if (r < 0) failed_ = true;
            return false;
        }
    }
    return true;
}

bool read_int(input_file& in, std::int32_t& value) {
    constexpr std::int64_t limit = std::int64_t{INT32_MAX} + 1;
    int c = in.peek();
    const bool negative = c == '-';
    if (c == '+' || c == '-') {
        in.skip();
        c = in.peek();
    }
    if (!is_digit(c)) return false;
    std::int64_t magnitude = 0;  // saturates at 2^31, so a digit run of any length is safe
    do {
        magnitude = std::min(magnitude * 10 + (c - '0'), limit);
        in.skip();
        c = in.peek();
    } while (is_digit(c));
    value = static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, limit - 1));
    return true;
}
