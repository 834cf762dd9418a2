#include "input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// cppcheck-suppress uninitMemberVar
input_file::input_file(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}

// cppcheck-suppress uninitMemberVar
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

// True when all 64 bytes are whitespace; written without an early exit or
// a branch so that the compiler turns it into a few vector compares.
bool all_space(const unsigned char* p) {
    unsigned char other = 0;
    for (int i = 0; i < 64; ++i) other |= (p[i] != ' ') & (static_cast<unsigned char>(p[i] - '\t') > '\r' - '\t');
    return other == 0;
}

}  // namespace

void input_file::skip_space() {
    for (;;) {
        if (pos_ == len_ && !fill()) return;
        std::size_t pos = pos_;
        while (len_ - pos >= 64 && all_space(buf_ + pos)) pos += 64;
        while (pos < len_ && is_space(buf_[pos])) ++pos;
        pos_ = pos;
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

const unsigned char* input_file::buffered(std::int64_t off, std::size_t n) const {
    if (off < buf_off_ || off - buf_off_ > static_cast<std::int64_t>(len_)) return nullptr;
    const auto from = static_cast<std::size_t>(off - buf_off_);
    return n <= len_ - from ? buf_ + from : nullptr;
}

const unsigned char* input_file::map(std::int64_t off, std::size_t n, view& v) const {
    v.unmap();
    const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    const std::int64_t aligned = off - off % page;
    const auto lead = static_cast<std::size_t>(off - aligned);
    void* base = ::mmap(nullptr, lead + n, PROT_READ, MAP_PRIVATE, fd_, aligned);
    if (base == MAP_FAILED) return nullptr;
    v.base_ = base;
    v.len_ = lead + n;
    return static_cast<const unsigned char*>(base) + lead;
}

void input_file::view::unmap() {
    if (base_ != nullptr) ::munmap(base_, len_);
    base_ = nullptr;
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
