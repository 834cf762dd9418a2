// SPDX-License-Identifier: MIT
/* Floor for the benchmark: open both files and read the answer once with
   read(2), doing nothing with the bytes. Built with RAISED_PIPE it first
   asks for a 1 MiB pipe, as an unprivileged process may: the least a piped
   answer can cost. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <unistd.h>

static char buf[1 << 16];

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    int in = open(argv[1], O_RDONLY);
    int ans = open(argv[2], O_RDONLY);
    if (in < 0 || ans < 0) return 1;
#ifdef RAISED_PIPE
    (void)fcntl(ans, F_SETPIPE_SZ, 1 << 20);
#endif
    while (read(ans, buf, sizeof buf) > 0) {
    }
    return 0;
}
