#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the checker and the benchmark's floors, then prints the table.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCHECKER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "$(date -u +%Y-%m-%d), $(nproc) cores ($cpu)"
echo
build-bench/bench/checker_bench
