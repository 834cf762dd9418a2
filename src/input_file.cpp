// SPDX-License-Identifier: MIT
#include "input_file.h"

#include <algorithm>
#include <cstring>

#include "kernels.h"

// Except in drain, this runs only once pos_ has reached len_: the old block is dropped whole and
// buf_off_ moves past it, so unread bytes would be lost. At the end len_ stays 0 and at_end_ stops
// later calls, so offset() keeps giving the end.
bool input_file::fill() {
    if (at_end_ || failed_ || !file_.is_open()) return false;
    buf_off_ += static_cast<std::int64_t>(len_);
    pos_ = len_ = 0;
    const std::ptrdiff_t got = file_.read(front_, block);
    if (got > 0) {
        len_ = static_cast<std::size_t>(got);
        return true;
    }
    (got == 0 ? at_end_ : failed_) = true;
    return false;
}

void input_file::skip_space() {
    while (pos_ < len_ || fill()) {
        pos_ += space_run(front_ + pos_, len_ - pos_);
        if (pos_ < len_) return;
    }
}

void input_file::drain() {
    if (!file_.piped()) return;
    while (fill()) pos_ = len_;
}

std::size_t input_file::next(const unsigned char*& p, std::size_t n) {
    if (pos_ == len_ && !fill()) return 0;
    // Stops at the buffer's end, so fewer than n bytes can come back long before the file ends.
    const std::size_t k = std::min(n, len_ - pos_);
    p = front_ + pos_;
    pos_ += k;
    return k;
}

std::size_t input_file::look(const unsigned char*& p, std::size_t n) {
    if (len_ - pos_ < n && !at_end_ && !failed_) {
        // Move the few bytes left to the front and read more behind them.
        const std::size_t left = len_ - pos_;
        std::memmove(front_, front_ + pos_, left);
        // Keeps offset() unchanged: with pos_ 65530 and len_ 65536, 6 bytes move to the front,
        // buf_off_ grows by 65530 and pos_ becomes 0.
        buf_off_ += static_cast<std::int64_t>(pos_);
        pos_ = 0;
        len_ = left;
        // A pipe may deliver a few bytes at a time, so a short read is not yet the end.
        while (len_ < n && !at_end_ && !failed_) {
            const std::ptrdiff_t got = file_.read(front_ + len_, block - len_);
            if (got > 0) len_ += static_cast<std::size_t>(got);
            else (got == 0 ? at_end_ : failed_) = true;
        }
    }
    p = front_ + pos_;
    return std::min(n, len_ - pos_);
}

const unsigned char* input_file::buffered(std::int64_t off, std::size_t n) const {
    // Bytes already consumed still count as buffered. The second test keeps len_ - from below from
    // wrapping around.
    if (off < buf_off_ || off - buf_off_ > static_cast<std::int64_t>(len_)) return nullptr;
    const auto from = static_cast<std::size_t>(off - buf_off_);
    return n <= len_ - from ? front_ + from : nullptr;
}

std::size_t input_file::read_at(std::int64_t off, const unsigned char*& p, std::size_t n) {
    // A separate buffer, so that the bytes next() pointed at stay valid beside these.
    p = back_;
    // Not std::min(n, block): it would take block by reference, which C++11
    // and C++14 builds can't link without a definition of it.
    const std::ptrdiff_t got = file_.read_at(off, back_, n < block ? n : block);
    if (got < 0) {
        failed_ = true;
        return 0;
    }
    return static_cast<std::size_t>(got);
}

int_read read_int(input_file& in, std::int32_t& value) {
    constexpr std::int64_t limit = std::int64_t{INT32_MAX} + 1;
    int c = in.peek();
    const bool negative = c == '-';
    if (c == '+' || c == '-') {
        in.skip();
        c = in.peek();
    }
    if (!is_digit(c)) return int_read::none;
    std::int64_t magnitude = 0;  // saturates past 2^31, so a digit run of any length is safe
    bool clamped = false;
    do {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            magnitude = limit;
            clamped = true;
        }
        in.skip();
        c = in.peek();
    } while (is_digit(c));
    // Only the negative side reaches 2^31: "-2147483648" is exact, while "2147483648" becomes
    // 2147483647 and is reported as clamped.
    if (!negative && magnitude == limit) {
        magnitude = limit - 1;
        clamped = true;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return clamped ? int_read::clamped : int_read::value;
}
