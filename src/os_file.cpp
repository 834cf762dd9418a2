// SPDX-License-Identifier: MIT
#include "large_files.h"  // first: it changes what the system headers declare
#include "os_file.h"

// Every call the checker makes to the operating system is here. On Linux:
// openat, read, pread64, lseek, fstat and close to read; fcntl to widen a
// piped answer, only when /proc/self/status shows no filter and no tracer;
// for the protocols' output also write, ftruncate, unlink and rt_sigaction.
// The stdio version serves Windows, which has neither pread nor POSIX open,
// and any other system.

#if defined(_WIN32) || defined(CHECKER_STDIO)

#include <sys/stat.h>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
static_assert(sizeof(off_t) == 8, "fseeko needs 64-bit offsets: large_files.h must come before any system header");
#endif

namespace {

bool seek_to(std::FILE* f, std::int64_t off) {
#if defined(_WIN32)
    return _fseeki64(f, off, SEEK_SET) == 0;
#else
    return fseeko(f, static_cast<off_t>(off), SEEK_SET) == 0;
#endif
}

// Where f stands now, or -1 when it can't say (it can't seek).
std::int64_t where(std::FILE* f) {
#if defined(_WIN32)
    return _ftelli64(f);
#else
    return ftello(f);
#endif
}

bool is_regular(std::FILE* f) {
#if defined(_WIN32)
    struct _stat64 st {};
    return _fstat64(_fileno(f), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat st {};
    return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

bool is_pipe(std::FILE* f) {
#if defined(_WIN32)
    struct _stat64 st {};
    return _fstat64(_fileno(f), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFIFO;
#else
    struct stat st {};
    return fstat(fileno(f), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
#endif
}

// An unbuffered fread reads on after a short read: an error there, after
// some bytes came, is still a read error, never a short block.
std::ptrdiff_t read_from(std::FILE* f, unsigned char* out, std::size_t n) {
    const std::size_t got = std::fread(out, 1, n, f);
    return std::ferror(f) != 0 ? -1 : static_cast<std::ptrdiff_t>(got);
}

}  // namespace

bool os_file::open(const char* path) {
    close();
    file_ = std::fopen(path, "rb");
    if (file_ == nullptr) return false;
    // Reads are whole blocks into the caller's buffer: a stdio buffer would
    // only copy them once more, and would have to be dropped at every seek.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    positional_ = is_regular(file_);
    piped_ = is_pipe(file_);
    return true;
}

// Another descriptor than standard input gets a stream of its own, closed
// with it: the program reads it once. fdopen asks fcntl for the descriptor's
// mode; opening /dev/fd/N anew would wait for a writer on a FIFO whose
// writer is done.
bool os_file::open_fd(int fd) {
    close();
    if (fd != 0) {
#if defined(_WIN32)
        file_ = _fdopen(fd, "rb");
#else
        file_ = fdopen(fd, "rb");
#endif
        if (file_ == nullptr) return false;
    } else {
#if defined(_WIN32)
        if (_setmode(_fileno(stdin), _O_BINARY) == -1) return false;
#else
        struct stat st {};
        if (fstat(fileno(stdin), &st) != 0) return false;  // closed
#endif
        file_ = stdin;
        borrowed_ = true;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    // A redirected file may be read from anywhere, counted from where the
    // caller left its offset.
    if (is_regular(file_)) {
        base_ = where(file_);
        positional_ = base_ >= 0;
        if (!positional_) base_ = 0;
    }
    piped_ = is_pipe(file_);
    return true;
}

bool os_file::is_open() const { return file_ != nullptr; }

void os_file::close() {
    if (file_ != nullptr && !borrowed_) std::fclose(file_);
    file_ = nullptr;
    borrowed_ = positional_ = piped_ = moved_ = false;
    base_ = front_ = 0;
}

std::ptrdiff_t os_file::read(unsigned char* out, std::size_t n) {
    if (moved_) {
        if (!seek_to(file_, base_ + front_)) return -1;
        moved_ = false;
    }
    const std::ptrdiff_t got = read_from(file_, out, n);
    if (got > 0) front_ += got;
    return got;
}

// Windows pipes are left as they are.
void os_file::widen_pipe(unsigned char*, std::size_t) {}

std::ptrdiff_t os_file::read_at(std::int64_t off, unsigned char* out, std::size_t n) {
    if (!positional_) return -1;
    // Once moved, the front cursor is found again by its tracked offset,
    // whatever this seek or read leaves behind.
    moved_ = true;
    if (!seek_to(file_, base_ + off)) return -1;
    return read_from(file_, out, n);
}

#else

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(sizeof(off_t) == 8, "pread needs 64-bit offsets: large_files.h must come before any system header");

bool os_file::open(const char* path) {
    close();
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        positional_ = S_ISREG(st.st_mode);
        piped_ = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
        fifo_ = S_ISFIFO(st.st_mode);
    }
    return true;
}

bool os_file::open_fd(int fd) {
    close();
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    fd_ = fd;
    borrowed_ = true;
    // A redirected file may be read from anywhere, counted from where the
    // caller left its offset.
    if (S_ISREG(st.st_mode)) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        positional_ = at >= 0;
        base_ = at;
    }
    piped_ = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
    fifo_ = S_ISFIFO(st.st_mode);
    return true;
}

bool os_file::is_open() const { return fd_ >= 0; }

void os_file::close() {
    if (fd_ >= 0 && !borrowed_) ::close(fd_);
    fd_ = -1;
    borrowed_ = positional_ = piped_ = fifo_ = false;
    base_ = 0;
}

std::ptrdiff_t os_file::read(unsigned char* out, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd_, out, n);
        if (got >= 0 || errno != EINTR) return got;
    }
}

std::ptrdiff_t os_file::read_at(std::int64_t off, unsigned char* out, std::size_t n) {
    std::size_t have = 0;
    while (have < n) {
        const ssize_t got = ::pread(fd_, out + have, n - have, static_cast<off_t>(base_ + off) + static_cast<off_t>(have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(have);
}

#if defined(__linux__) && defined(F_SETPIPE_SZ)

namespace {

// The text of a small /proc file in the n bytes at buf, NUL-terminated;
// false when it can't be read whole.
bool read_proc(const char* path, unsigned char* buf, std::size_t n) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t have = 0;
    bool whole = false;
    while (have + 1 < n) {
        const ssize_t got = ::read(fd, buf + have, n - 1 - have);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    buf[have] = '\0';
    return whole;
}

// The number after name (a line's start, with its colon) in text, or -1.
long proc_number(const unsigned char* text, const char* name) {
    const char* at = std::strstr(reinterpret_cast<const char*>(text), name);
    if (at == nullptr) return -1;
    at += std::strlen(name);
    while (*at == ' ' || *at == '\t') ++at;
    if (*at < '0' || *at > '9') return -1;
    long v = 0;
    for (; *at >= '0' && *at <= '9' && v < (1L << 30); ++at) v = v * 10 + (*at - '0');
    return v;
}

}  // namespace

void os_file::widen_pipe(unsigned char* scratch, std::size_t n) {
    constexpr int want = 1 << 20;
    if (!fifo_ || fd_ < 0) return;
    // A filter may kill on fcntl, and a tracer (a ptrace sandbox) may too;
    // this file is read with the calls that read any file. "Seccomp: 0" is
    // no filter; a kernel that doesn't say is taken as one that may have one.
    if (!read_proc("/proc/self/status", scratch, n) || proc_number(scratch, "\nSeccomp:") != 0 ||
        proc_number(scratch, "\nTracerPid:") != 0) {
        return;
    }
    const int now = ::fcntl(fd_, F_GETPIPE_SZ);
    if (now < 0 || now >= want) return;  // never shrunk
    if (::fcntl(fd_, F_SETPIPE_SZ, want) >= 0 || errno != EPERM) return;
    // More than an unprivileged process may ask for: as much as it may.
    if (!read_proc("/proc/sys/fs/pipe-max-size", scratch, n)) return;
    const long most = proc_number(scratch, "");
    if (most > now && most < want) static_cast<void>(::fcntl(fd_, F_SETPIPE_SZ, static_cast<int>(most)));
}

#else

void os_file::widen_pipe(unsigned char*, std::size_t) {}

#endif

#endif

// The protocols' output. Windows has neither the signals nor symlinks that
// the POSIX version guards against; both write with one call per piece,
// with no stdio buffer (and so no ioctl on a character device) in between.

#if defined(_WIN32)

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

void quiet_writes() {}

namespace {

bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const unsigned chunk = n > 1u << 30 ? 1u << 30 : static_cast<unsigned>(n);
        const int put = _write(fd, p, chunk);
        if (put <= 0) return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

bool write_stream(int fd, const char* p, std::size_t n) { return write_all(fd, p, n); }

bool write_file(const char* path, const char* p, std::size_t n) {
    bool created = true;
    int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        created = false;
        fd = _open(path, _O_WRONLY | _O_TRUNC | _O_BINARY);
    }
    if (fd < 0) return false;
    const bool written = write_all(fd, p, n);
    const bool closed = _close(fd) == 0;
    if (written && closed) return true;
    if (created) _unlink(path);
    return false;
}

#else

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void quiet_writes() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

// Whether path still names the file open at fd, so that removing path
// removes that file and nothing a judge put there in the meantime.
bool names_file(const char* path, int fd) {
    struct stat at_fd {};
    struct stat at_path {};
    return ::fstat(fd, &at_fd) == 0 && ::lstat(path, &at_path) == 0 && S_ISREG(at_fd.st_mode) &&
           at_fd.st_dev == at_path.st_dev && at_fd.st_ino == at_path.st_ino;
}

}  // namespace

bool write_stream(int fd, const char* p, std::size_t n) { return write_all(fd, p, n); }

bool write_file(const char* path, const char* p, std::size_t n) {
    // Created new when it can be, so that a failure knows the file is its own.
    bool created = true;
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(path, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) return false;
    const bool written = write_all(fd, p, n);
    if (!written) {
        struct stat st {};
        if (created && names_file(path, fd)) ::unlink(path);
        else if (!created && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) static_cast<void>(::ftruncate(fd, 0));
    }
    return ::close(fd) == 0 && written;
}

#endif
