// SPDX-License-Identifier: MIT
/* Floor for the benchmark: a static program that does nothing. */
int main(void) { return 0; }
