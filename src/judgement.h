// SPDX-License-Identifier: MIT
#pragma once

// One whole judgement with its reasons, for the judge protocols: opens both
// files, reads the counts, judges the answer and closes them. The protocols
// map its outcome and texts onto their own exit codes and channels: the
// jury's text holds every fact, the contestant's none of the test's.

#include <cstddef>
#include <cstdint>

#include "texts.h"

enum class outcome {
    accepted,
    rejected,
    failed,  // the checker could not judge: a file can't be read or the test is broken
};

struct judgement {
    outcome result = outcome::failed;
    message jury;        // every fact that helps, the hidden test's counts included
    message contestant;  // the verdict and facts of the answer alone, the same whatever the test
};

// Judges the answer at ans_path, or on standard input when ans_path is
// nullptr, against the test input at in_path, or on in_fd, a descriptor the
// process was started with, when in_path is nullptr. The judgement, like
// the files it reads through, lives in static storage: the next call
// overwrites it.
const judgement& judge(const char* in_path, const char* ans_path, int in_fd = -1);

// Reads standard input to its end when it is a pipe or a socket, dropping
// the bytes in the answer's buffer, for a judge that writes the whole answer
// into a pipe and fails when the reader has gone. A file or a device on
// standard input is left alone. false when a read failed on the way.
bool drain_stdin();

// The text for a protocol's one channel when contestants may see it too.
// The jury's, unless the program is built with CHECKER_CONTESTANT_TEXT (the
// _contestant programs, for judges that keep their tests secret).
inline const message& one_channel_text(const judgement& j) {
#if defined(CHECKER_CONTESTANT_TEXT)
    return j.contestant;
#else
    return j.jury;
#endif
}

// Text for one of a protocol's channels, put together in a fixed buffer
// and then written with one call: no stdio stream, and a failed write is
// seen. What does not fit is cut. The buffer is the next of a few in static
// storage, taken in turn: an entry's frame stays on the stack below the
// whole scan of the answer, and a judge may give the checker 16 KiB. An
// entry keeps at most two texts alive and makes at most two more while one
// is, so a live text's buffer is never taken again. No destructor: one
// would tie the programs to the C++ runtime's unwinder.
class out_text {
public:
    out_text();
    out_text(const out_text&) = delete;
    out_text& operator=(const out_text&) = delete;

    out_text& add(const char* s);
    out_text& add(const message& m) { return add(m.text); }
    // s with XML's reserved characters escaped; it is ASCII already.
    out_text& add_xml(const char* s);
    out_text& add_number(std::int64_t n);

    bool to_stream(int fd) const;          // standard output 1, standard error 2
    bool to_file(const char* path) const;  // the whole of the file at path
    // The whole of the file name in the folder dir (a CLICS feedback
    // folder, with or without a trailing slash); false also when the two
    // don't fit in one path.
    bool to_file_in(const char* dir, const char* name) const;

    // Two lines, or one as -appes XML: at most 12 contestant bytes, 7 wide escaped.
    static constexpr std::size_t room = 384;
    static constexpr int buffers = 4;

private:
    void put(char c) {
        if (size_ < room) bytes_[size_++] = c;
    }

    char* bytes_;
    std::size_t size_ = 0;
};
