// SPDX-License-Identifier: MIT
// Runs a program the way a strict judge does: under optional address-space
// and stack limits, with no_new_privs set and a seccomp filter that kills the
// whole process on any system call outside a short list.
//
//   sandbox_run [--alloc] [--write] [--create] [--signals] [--validator] [--as KIB] [--data KIB]
//               [--stack KIB] [--fail CALL:ERRNO]... [--fail-nth CALLS:N:ERRNO [--count FILE]]
//               -- PROGRAM ARGS...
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
// --fail-nth fails one call only: the Nth of the calls named (a comma list,
// "read,pread64", counted together, in the order the program makes them)
// fails with ERRNO, and every other one runs; N 0 fails none. A filter can't
// count, so the launcher stays outside as the program's tracer: the filter
// stops the program at each of those calls, and the launcher skips the Nth
// with the error as its result. --count FILE writes how many of those calls
// the program made, so that a test can fail each in turn. The launcher then
// exits as the program did (a signal that killed it kills the launcher).
// x86-64 only.
//
// The launcher's own failures exit with 125 (bad usage or a limit it could not
// set) or 127 (the program can't be run), never with a checker's 0 or 1.

#include <errno.h>
#include <fcntl.h>
#include <seccomp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <sys/user.h>
#endif

// The calls --fail-nth counts: the filter hands them to the tracer.
static int traced[4];
static size_t n_traced;

static uint32_t action_for(int nr) {
    for (size_t i = 0; i < n_traced; ++i) {
        if (traced[i] == nr) return SCMP_ACT_TRACE(0);
    }
    return SCMP_ACT_ALLOW;
}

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
          " [--stack KIB] [--fail CALL:ERRNO]... [--fail-nth CALLS:N:ERRNO [--count FILE]] -- PROGRAM ARGS...\n",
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

// The errno an option names, or 0.
static int errno_named(const char* name) {
    static const struct {
        const char* name;
        int value;
    } errnos[] = {{"EIO", EIO}, {"EPERM", EPERM}, {"ENOMEM", ENOMEM}};
    for (size_t i = 0; i < sizeof errnos / sizeof errnos[0]; ++i) {
        if (strcmp(name, errnos[i].name) == 0) return errnos[i].value;
    }
    return 0;
}

// The system call named by the n bytes at name, or __NR_SCMP_ERROR.
static int call_named(const char* name, size_t n) {
    char call[64];
    if (n == 0 || n >= sizeof call) return __NR_SCMP_ERROR;
    memcpy(call, name, n);
    call[n] = '\0';
    return seccomp_syscall_resolve_name(call);
}

// Adds a --fail rule, "CALL:ERRNO"; -1 when it names no call or errno.
static int add_failure(scmp_filter_ctx ctx, const char* rule) {
    const char* colon = strchr(rule, ':');
    if (colon == NULL) return -1;
    const int nr = call_named(rule, (size_t)(colon - rule));
    const int err = errno_named(colon + 1);
    if (nr == __NR_SCMP_ERROR || err == 0) return -1;
    return seccomp_rule_add(ctx, SCMP_ACT_ERRNO(err), nr, 0);
}

// Takes --fail-nth's "CALL[,CALL]...:N:ERRNO" into traced, nth and err; -1
// when it is not one.
static int parse_nth(const char* rule, long* nth, int* err) {
    const char* colon = strchr(rule, ':');
    if (colon == NULL) return -1;
    for (const char* call = rule; call < colon;) {
        const char* comma = memchr(call, ',', (size_t)(colon - call));
        const char* end = comma != NULL ? comma : colon;
        const int nr = call_named(call, (size_t)(end - call));
        if (nr == __NR_SCMP_ERROR || n_traced == sizeof traced / sizeof traced[0]) return -1;
        traced[n_traced++] = nr;
        call = end + (comma != NULL);
    }
    char* end = NULL;
    errno = 0;
    *nth = strtol(colon + 1, &end, 10);
    if (errno != 0 || end == colon + 1 || *end != ':' || *nth < 0) return -1;
    *err = errno_named(end + 1);
    return n_traced > 0 && *err != 0 ? 0 : -1;
}

static int allow(scmp_filter_ctx ctx, const int* calls, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int rc = seccomp_rule_add(ctx, action_for(calls[i]), calls[i], 0);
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
    return seccomp_rule_add(ctx, action_for(SCMP_SYS(read)), SCMP_SYS(read), 1, SCMP_A0(SCMP_CMP_EQ, 0, 0)) != 0 ||
                   seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, 2, 0)) != 0
               ? -1
               : 0;
}

struct options {
    int alloc, write_streams, create, signals, validator;
    const char* failures[8];
    size_t n_failures;
    rlim_t as, data, stack;
};

// Sets the limits and the filter, then runs the program; returns only when
// it can't, with the launcher's status.
static int confine_and_run(const struct options* o, char** program) {
    if (o->as != 0 && set_limit(RLIMIT_AS, o->as, "RLIMIT_AS") != 0) return 125;
    if (o->data != 0 && set_limit(RLIMIT_DATA, o->data, "RLIMIT_DATA") != 0) return 125;
    if (o->stack != 0 && set_limit(RLIMIT_STACK, o->stack, "RLIMIT_STACK") != 0) return 125;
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
    for (size_t f = 0; f < o->n_failures && !failed; ++f) {
        if (add_failure(ctx, o->failures[f]) != 0) {
            fprintf(stderr, "sandbox_run: bad --fail %s\n", o->failures[f]);
            failed = 1;
        }
    }
    failed = failed || allow(ctx, startup_calls, COUNT(startup_calls)) != 0 ||
             (o->validator ? allow(ctx, validator_calls, COUNT(validator_calls)) != 0 || allow_stdio(ctx) != 0
                           : allow(ctx, reading_calls, COUNT(reading_calls)) != 0 ||
                                 allow_narrow(ctx, o->create, o->write_streams) != 0) ||
             (o->alloc && allow(ctx, alloc_calls, COUNT(alloc_calls)) != 0) ||
             (o->create && allow(ctx, create_calls, COUNT(create_calls)) != 0) ||
             (o->signals && allow(ctx, signal_calls, COUNT(signal_calls)) != 0);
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
    return 127;
}

// Makes the call the tracee is stopped at return -err without running it.
static int skip_call(pid_t child, int err) {
#if defined(__x86_64__)
    struct user_regs_struct regs;
    if (ptrace(PTRACE_GETREGS, child, NULL, &regs) != 0) return -1;
    regs.orig_rax = (unsigned long long)-1;  // no call: the kernel skips it
    regs.rax = (unsigned long long)(long long)-err;
    return ptrace(PTRACE_SETREGS, child, NULL, &regs) == 0 ? 0 : -1;
#else
    (void)child;
    (void)err;
    return -1;
#endif
}

// Whether the call the tracee is stopped at reads a file of /proc (its own
// status, say), not the test or the answer: such reads are not counted.
static int reads_proc(pid_t child) {
#if defined(__x86_64__)
    struct user_regs_struct regs;
    if (ptrace(PTRACE_GETREGS, child, NULL, &regs) != 0) return 0;
    char link[64];
    char target[32] = {0};
    snprintf(link, sizeof link, "/proc/%d/fd/%llu", (int)child, regs.rdi);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 && strncmp(target, "/proc/", 6) == 0;
#else
    (void)child;
    return 0;
#endif
}

// Traces child, stopped before its execve, to its end: counts the traced
// calls (but those of /proc files) and fails the nth. Returns the launcher's status, the program's own.
static int trace(pid_t child, long nth, int err, const char* count_path) {
    int st = 0;
    if (waitpid(child, &st, 0) != child || !WIFSTOPPED(st) ||
        ptrace(PTRACE_SETOPTIONS, child, NULL, (void*)(PTRACE_O_TRACESECCOMP | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL)) != 0) {
        fprintf(stderr, "sandbox_run: can't trace the program: %s\n", strerror(errno));
        kill(child, SIGKILL);
        return 125;
    }
    long seen = 0;
    int deliver = 0;  // the signal the program is stopped for, handed on
    for (;;) {
        if (ptrace(PTRACE_CONT, child, NULL, (void*)(long)deliver) != 0 || waitpid(child, &st, 0) != child) {
            fprintf(stderr, "sandbox_run: lost the program: %s\n", strerror(errno));
            kill(child, SIGKILL);
            return 125;
        }
        deliver = 0;
        if (WIFEXITED(st) || WIFSIGNALED(st)) break;
        if (st >> 16 == PTRACE_EVENT_SECCOMP) {
            if (reads_proc(child)) continue;
            if (++seen == nth && skip_call(child, err) != 0) {
                fprintf(stderr, "sandbox_run: can't fail call %ld: %s\n", seen, strerror(errno));
                kill(child, SIGKILL);
                return 125;
            }
        } else if (st >> 16 == 0) {
            deliver = WSTOPSIG(st);
        }
    }
    if (count_path != NULL) {
        FILE* f = fopen(count_path, "w");
        if (f == NULL || fprintf(f, "%ld\n", seen) < 0 || fclose(f) != 0) {
            fprintf(stderr, "sandbox_run: can't write %s\n", count_path);
            return 125;
        }
    }
    if (WIFEXITED(st)) return WEXITSTATUS(st);
    // Killed: the launcher dies the same way, without a core file.
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(WTERMSIG(st), SIG_DFL);
    kill(getpid(), WTERMSIG(st));
    return 128 + WTERMSIG(st);
}

int main(int argc, char** argv) {
    struct options o;
    memset(&o, 0, sizeof o);
    const char* nth_rule = NULL;
    const char* count_path = NULL;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "--alloc") == 0) {
            o.alloc = 1;
        } else if (strcmp(argv[i], "--write") == 0) {
            o.write_streams = 1;
        } else if (strcmp(argv[i], "--create") == 0) {
            o.create = 1;
        } else if (strcmp(argv[i], "--signals") == 0) {
            o.signals = 1;
        } else if (strcmp(argv[i], "--validator") == 0) {
            o.validator = 1;
        } else if (strcmp(argv[i], "--as") == 0 && i + 1 < argc) {
            if ((o.as = parse_kib(argv[++i])) == 0) return usage();
        } else if (strcmp(argv[i], "--fail") == 0 && i + 1 < argc && o.n_failures < COUNT(o.failures)) {
            o.failures[o.n_failures++] = argv[++i];
        } else if (strcmp(argv[i], "--fail-nth") == 0 && i + 1 < argc && nth_rule == NULL) {
            nth_rule = argv[++i];
        } else if (strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
            count_path = argv[++i];
        } else if (strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            if ((o.data = parse_kib(argv[++i])) == 0) return usage();
        } else if (strcmp(argv[i], "--stack") == 0 && i + 1 < argc) {
            if ((o.stack = parse_kib(argv[++i])) == 0) return usage();
        } else {
            return usage();
        }
    }
    if (i + 1 >= argc || (count_path != NULL && nth_rule == NULL)) return usage();
    char** program = argv + i + 1;
    long nth = 0;
    int err = 0;
    if (nth_rule != NULL && parse_nth(nth_rule, &nth, &err) != 0) {
        fprintf(stderr, "sandbox_run: bad --fail-nth %s\n", nth_rule);
        return 125;
    }
#if !defined(__x86_64__)
    if (nth_rule != NULL) {
        fputs("sandbox_run: --fail-nth is for x86-64 only\n", stderr);
        return 125;
    }
#endif

    // Once the filter is on, a failed execve could not even say why: check first.
    if (access(program[0], X_OK) != 0) {
        fprintf(stderr, "sandbox_run: can't run %s: %s\n", program[0], strerror(errno));
        return 127;
    }
    if (nth_rule == NULL) return confine_and_run(&o, program);

    const pid_t child = fork();
    if (child < 0) {
        fprintf(stderr, "sandbox_run: can't fork: %s\n", strerror(errno));
        return 125;
    }
    if (child == 0) {
        // Stopped until the tracer has set its options: the filter's first
        // traced call must find it there.
        if (ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0 || raise(SIGSTOP) != 0) _exit(125);
        _exit(confine_and_run(&o, program));
    }
    return trace(child, nth, err, count_path);
}
