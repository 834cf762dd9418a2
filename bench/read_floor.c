// SPDX-License-Identifier: MIT
/* Floor for the benchmark: open both files and read the answer once with
   read(2), doing nothing with the bytes. */
#include <fcntl.h>
#include <unistd.h>

static char buf[1 << 16];

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    int in = open(argv[1], O_RDONLY);
    int ans = open(argv[2], O_RDONLY);
    if (in < 0 || ans < 0) return 1;
    while (read(ans, buf, sizeof buf) > 0) {
    }
    return 0;
}
