// SPDX-License-Identifier: MIT
// Runs a program the way a strict judge does: under optional address-space
// and stack limits, with no_new_privs set and a seccomp filter that kills the
// whole process on any system call outside a short list.
//
//   sandbox_run [--alloc] [--write] [--create] [--signals] [--validator] [--as KIB] [--data KIB]
//               [--stack KIB] [--fail CALL:ERRNO]... -- PROGRAM ARGS...
//
// Allowed always: what a static glibc program calls while it starts, and the
// calls that read files (openat only read-only). With --alloc also the
// allocator's mmap, munmap and mremap (brk is a start-up call already); with
// --write, write to standard output and standard error; with --create, openat
// for writing and write to any descriptor, ftruncate and unlink (a protocol's
// message and score files); with --signals, rt_sigaction. Nothing else that
// writes, forks or maps memory is allowed, so a program that does any of it
// dies by SIGSYS. --validator allows, beside start-up (and --signals), only
// what a test input validator needs: reading standard input (read of fd 0,
// fstat, lseek), writing standard error (write to fd 2) and exit_group.
// --fail makes one call fail with EIO, EPERM or ENOMEM instead, the way a bad
// disk or a stricter filter would.
//
// The launcher's own failures exit with 125 (bad usage or a limit it could not
// set) or 127 (the program can't be run), never with a checker's 0 or 1.

#include <errno.h>
#include <fcntl.h>
#include <seccomp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

static const int startup_calls[] = {
    SCMP_SYS(execve),   SCMP_SYS(brk),       SCMP_SYS(arch_prctl), SCMP_SYS(set_tid_address),
    SCMP_SYS(set_robust_list), SCMP_SYS(rseq), SCMP_SYS(prlimit64), SCMP_SYS(readlink),
    SCMP_SYS(getrandom), SCMP_SYS(mprotect),
};

static const int reading_calls[] = {
    SCMP_SYS(read),       SCMP_SYS(pread64), SCMP_SYS(lseek),      SCMP_SYS(fstat),
    SCMP_SYS(newfstatat), SCMP_SYS(close),   SCMP_SYS(exit_group),
};

static const int validator_calls[] = {SCMP_SYS(newfstatat), SCMP_SYS(fstat), SCMP_SYS(lseek), SCMP_SYS(exit_group)};

static const int alloc_calls[] = {SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap)};
static const int create_calls[] = {SCMP_SYS(openat), SCMP_SYS(write), SCMP_SYS(ftruncate), SCMP_SYS(unlink)};
static const int signal_calls[] = {SCMP_SYS(rt_sigaction)};

// openat for reading only, and write only to standard output and error.
static int allow_narrow(scmp_filter_ctx ctx, int create, int write_streams) {
    int rc = 0;
    if (!create) {
        rc = seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1,
                              SCMP_A2(SCMP_CMP_MASKED_EQ, O_ACCMODE | O_CREAT | O_TRUNC, O_RDONLY));
        if (rc == 0 && write_streams) {
            rc = seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, 1));
            if (rc == 0) rc = seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, 2));
        }
    }
    if (rc != 0 && rc != -EEXIST) {
        fprintf(stderr, "sandbox_run: can't add a narrow rule: %s\n", strerror(-rc));
        return -1;
    }
    return 0;
}

static int usage(void) {
    fputs("usage: sandbox_run [--alloc] [--write] [--create] [--signals] [--validator] [--as KIB] [--data KIB]"
          " [--stack KIB] [--fail CALL:ERRNO]... -- PROGRAM ARGS...\n",
          stderr);
    return 125;
}

// Parses a positive size in KiB; 0 when the text is not one.
static rlim_t parse_kib(const char* text) {
    char* end = NULL;
    errno = 0;
    const unsigned long long kib = strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || kib == 0 || kib > (~(rlim_t)0) / 1024) return 0;
    return (rlim_t)kib * 1024;
}

static int set_limit(int resource, rlim_t bytes, const char* name) {
    const struct rlimit lim = {bytes, bytes};
    if (setrlimit(resource, &lim) == 0) return 0;
    fprintf(stderr, "sandbox_run: can't set %s: %s\n", name, strerror(errno));
    return -1;
}

// Adds a --fail rule, "CALL:ERRNO"; -1 when it names no call or errno.
static int add_failure(scmp_filter_ctx ctx, const char* rule) {
    static const struct {
        const char* name;
        int value;
    } errnos[] = {{"EIO", EIO}, {"EPERM", EPERM}, {"ENOMEM", ENOMEM}};
    const char* colon = strchr(rule, ':');
    if (colon == NULL || colon - rule >= 64) return -1;
    char call[64];
    memcpy(call, rule, (size_t)(colon - rule));
    call[colon - rule] = '\0';
    const int nr = seccomp_syscall_resolve_name(call);
    for (size_t i = 0; nr != __NR_SCMP_ERROR && i < sizeof errnos / sizeof errnos[0]; ++i) {
        if (strcmp(colon + 1, errnos[i].name) == 0) return seccomp_rule_add(ctx, SCMP_ACT_ERRNO(errnos[i].value), nr, 0);
    }
    return -1;
}

static int allow(scmp_filter_ctx ctx, const int* calls, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int rc = seccomp_rule_add(ctx, SCMP_ACT_ALLOW, calls[i], 0);
        if (rc == -EEXIST) continue;  // a --fail rule holds this call already
        if (rc != 0) {
            fprintf(stderr, "sandbox_run: can't allow system call %d: %s\n", calls[i], strerror(-rc));
            return -1;
        }
    }
    return 0;
}

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

// read of standard input and write to standard error, no other descriptor.
static int allow_stdio(scmp_filter_ctx ctx) {
    return seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(read), 1, SCMP_A0(SCMP_CMP_EQ, 0, 0)) != 0 ||
                   seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, 2, 0)) != 0
               ? -1
               : 0;
}

int main(int argc, char** argv) {
    int alloc = 0;
    int write_streams = 0;
    int create = 0;
    int signals = 0;
    int validator = 0;
    const char* failures[8];
    size_t n_failures = 0;
    rlim_t as = 0;
    rlim_t data = 0;
    rlim_t stack = 0;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "--alloc") == 0) {
            alloc = 1;
        } else if (strcmp(argv[i], "--write") == 0) {
            write_streams = 1;
        } else if (strcmp(argv[i], "--create") == 0) {
            create = 1;
        } else if (strcmp(argv[i], "--signals") == 0) {
            signals = 1;
        } else if (strcmp(argv[i], "--validator") == 0) {
            validator = 1;
        } else if (strcmp(argv[i], "--as") == 0 && i + 1 < argc) {
            if ((as = parse_kib(argv[++i])) == 0) return usage();
        } else if (strcmp(argv[i], "--fail") == 0 && i + 1 < argc && n_failures < COUNT(failures)) {
            failures[n_failures++] = argv[++i];
        } else if (strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            if ((data = parse_kib(argv[++i])) == 0) return usage();
        } else if (strcmp(argv[i], "--stack") == 0 && i + 1 < argc) {
            if ((stack = parse_kib(argv[++i])) == 0) return usage();
        } else {
            return usage();
        }
    }
    if (i + 1 >= argc) return usage();
    char** program = argv + i + 1;

    // Once the filter is on, a failed execve could not even say why: check first.
    if (access(program[0], X_OK) != 0) {
        fprintf(stderr, "sandbox_run: can't run %s: %s\n", program[0], strerror(errno));
        return 127;
    }
    if (as != 0 && set_limit(RLIMIT_AS, as, "RLIMIT_AS") != 0) return 125;
    if (data != 0 && set_limit(RLIMIT_DATA, data, "RLIMIT_DATA") != 0) return 125;
    if (stack != 0 && set_limit(RLIMIT_STACK, stack, "RLIMIT_STACK") != 0) return 125;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        fprintf(stderr, "sandbox_run: can't set no_new_privs: %s\n", strerror(errno));
        return 125;
    }

    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (ctx == NULL) {
        fputs("sandbox_run: seccomp_init failed\n", stderr);
        return 125;
    }
    int failed = 0;
    for (size_t f = 0; f < n_failures && !failed; ++f) {
        if (add_failure(ctx, failures[f]) != 0) {
            fprintf(stderr, "sandbox_run: bad --fail %s\n", failures[f]);
            failed = 1;
        }
    }
    failed = failed || allow(ctx, startup_calls, COUNT(startup_calls)) != 0 ||
                 (validator ? allow(ctx, validator_calls, COUNT(validator_calls)) != 0 || allow_stdio(ctx) != 0
                            : allow(ctx, reading_calls, COUNT(reading_calls)) != 0 ||
                                  allow_narrow(ctx, create, write_streams) != 0) ||
                 (alloc && allow(ctx, alloc_calls, COUNT(alloc_calls)) != 0) ||
                 (create && allow(ctx, create_calls, COUNT(create_calls)) != 0) ||
                 (signals && allow(ctx, signal_calls, COUNT(signal_calls)) != 0);
    if (!failed) {
        const int rc = seccomp_load(ctx);
        if (rc != 0) fprintf(stderr, "sandbox_run: seccomp_load failed: %s\n", strerror(-rc));
        failed = rc != 0;
    }
    // Not released once loaded: free() may hand memory back with munmap,
    // which the filter can forbid. execve drops the context anyway.
    if (failed) {
        seccomp_release(ctx);
        return 125;
    }

    execv(program[0], program);
    // Only exit_group is left to us here: writing a message is not allowed.
    _exit(127);
}
