#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each single file, built as judges build it (dynamically: g++ -O2, g++ -O0,
# clang++ -O2 -Wl,--as-needed), must need the C library alone: no C++
# runtime, no libgcc_s, no libm. Run from the repository root once the
# build tree (build/, or CHECKER_BUILD_DIR) has written the single files.
# On a failure it names each library and the undefined symbols that bring it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${CHECKER_BUILD_DIR:-build}
list="$build/single/programs.txt"
if [ ! -s "$list" ]; then
  echo "needed.sh: no $list: cmake --build $build --target single_files first" >&2
  exit 1
fi
read -r -a programs < "$list"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

builds=(
  "g++-O2|g++ -O2"
  "g++-O0|g++ -O0"
  "clang++-O2|clang++ -O2 -Wl,--as-needed"
)
failed=0
for b in "${builds[@]}"; do
  name=${b%%|*}
  cmd=${b#*|}
  for p in "${programs[@]}"; do
    exe="$work/$name-$p"
    # shellcheck disable=SC2086  # cmd is a command line
    if ! $cmd -o "$exe" "$build/single/$p.cpp" 2> "$exe.log"; then
      echo "$name $p: does not build"
      cat "$exe.log"
      failed=1
      continue
    fi
    needed=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v -x -e 'libc.so.6' -e 'ld-linux.*' || true)
    if [ -n "$needed" ]; then
      echo "$name $p: needs $(echo "$needed" | tr '\n' ' ')"
      # The symbols the program takes from outside, by name, for whoever fixes it.
      nm -D --undefined-only "$exe" | grep -v -e "GLIBC_" -e " w " | sed 's/^/    /'
      failed=1
    else
      echo "$name $p: libc alone"
    fi
  done
done
if [ "$failed" = 1 ]; then
  echo "needed: FAILED"
  exit 1
fi
echo "needed: all programs need libc alone"
