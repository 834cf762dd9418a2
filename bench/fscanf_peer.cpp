// SPDX-License-Identifier: MIT
// Comparison for the benchmark only: the plain way to write this checker,
// fscanf into one large static buffer. Its buffer bounds the token it can
// read; it is not the checker and is not safe on arbitrary answers.
#include <cstdio>
#include <cstdlib>

static char s[1 << 27];  // 10^8 letters; untouched pages cost nothing
static int cnt[26], cnt1[26];

int main(int, char** argv) {
    FILE* in = std::fopen(argv[1], "r");
    FILE* ans = std::fopen(argv[2], "r");
    if (!in || !ans) return 1;
    long total = 0, odd = 0;
    for (int& c : cnt) { if (std::fscanf(in, "%d", &c) != 1) c = 0; odd += c % 2; total += c; }
    if (std::fscanf(ans, "%134217727s", s) != 1) return total == 0 ? 0 : 1;
    if (odd > 1) return std::atoi(s) == -1 ? 0 : 1;
    for (long lo = 0, hi = total - 1; lo <= hi; ++lo, --hi) {
        if (s[lo] != s[hi] || s[lo] < 'a' || s[lo] > 'z') return 1;
        ++cnt1[s[lo] - 'a'];
        if (lo != hi) ++cnt1[s[hi] - 'a'];
    }
    for (int i = 0; i < 26; ++i) if (cnt1[i] != cnt[i]) return 1;
    return 0;
}
