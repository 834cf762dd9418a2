// SPDX-License-Identifier: MIT
// Floor for a judge's own build: an empty C++ program, compiled and linked
// the way that judge builds the checker, so its start-up is the least that
// build can cost.
int main() { return 0; }
