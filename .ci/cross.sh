#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# 32-bit and big-endian CI, run from the repository root once build/ (or the
# tree that CHECKER_BUILD_DIR names) is configured with -DBUILD_TESTING=ON:
#  1. compiles every single file for i686 (run natively), 32-bit PowerPC and
#     s390x (big-endian, under qemu-user) and 32-bit Windows (MinGW i686,
#     under 32-bit Wine), warnings as errors;
#  2. runs the verdict table, the large-total cases (sparse files past
#     4 GiB, held halves past 2^32 bits) and the swapped-answer case through
#     each build by its own protocol;
#  3. judges the largest total, 2^31-1 letters a, from a file, from the same
#     file grown by a hole to 3 GiB, and from a pipe: accepted, or on a pipe
#     a judge error where the held half can't be had; never a signal.
# x32 (-mx32) is not run: it needs a kernel built with x32 support.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${CROSS_JOBS:-$(nproc)}
build=${CHECKER_BUILD_DIR:-build}
if ! grep -qs '^BUILD_TESTING:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "cross.sh: configure $build/ first: cmake -S . -B $build -DBUILD_TESTING=ON" >&2
  exit 1
fi
for p in g++-i686-linux-gnu g++-powerpc-linux-gnu g++-s390x-linux-gnu qemu-user-static g++-mingw-w64-i686-posix \
  wine32:i386; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    echo "cross.sh: needs the Debian package $p" >&2
    exit 1
  fi
done

work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all
wine=/usr/lib/wine/wine
cleanup() {
  if [ -d "$WINEPREFIX" ]; then /usr/lib/wine/wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cmake --build "$build" -j "$jobs" --target single_files checker_tests > "$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
read -r -a programs < "$build/single/programs.txt"
tests="$build/tests/checker_tests"

# NAME|COMPILER AND FLAGS|EXECUTABLE SUFFIX|WRAPPER
configs=(
  "i686|i686-linux-gnu-g++ -std=c++17 -O2 -static||"
  "ppc32|powerpc-linux-gnu-g++ -std=c++17 -O2 -static||qemu-ppc-static"
  "s390x|s390x-linux-gnu-g++ -std=c++17 -O2 -static||qemu-s390x-static"
  "mingw-i686|i686-w64-mingw32-g++-posix -std=c++17 -O2 -static|.exe|$wine"
)

echo "== compile (-Wall -Wextra -Wpedantic -Werror)"
compile_one() {
  IFS='|' read -r name cmd suffix _ program <<< "$1"
  # shellcheck disable=SC2086  # cmd is a command line
  $cmd -Wall -Wextra -Wpedantic -Werror -o "$work/$name/$program$suffix" "$build/single/$program.cpp" \
    > "$work/$name/$program.log" 2>&1 || echo "$name $program: FAILED"
}
export -f compile_one
export work build
# shellcheck disable=SC2016  # $1 is the inner shell's
for c in "${configs[@]}"; do
  mkdir -p "$work/${c%%|*}"
  for p in "${programs[@]}"; do printf '%s|%s\n' "$c" "$p"; done
done | xargs -P "$jobs" -d '\n' -n 1 bash -c 'compile_one "$1"' _ > "$work/compile.txt"
if [ -s "$work/compile.txt" ]; then
  cat "$work/compile.txt"
  for f in "$work"/*/*.log; do [ -s "$f" ] && { echo "--- ${f#"$work/"}"; head -n 30 "$f"; }; done
  exit 1
fi
echo "all ${#programs[@]} programs for: $(for c in "${configs[@]}"; do printf '%s ' "${c%%|*}"; done)"

# The tests that run a program and look only at what it does, as in
# portable.sh. Windows has no /dev/stdin or /dev/zero, and a closed stdin
# can't be shown to it under Wine. In a filter, the patterns after "-" are
# the ones left out.
large='answers/large_totals.*:large_totals_memory.*:renamed_answer.*'
linux_tests="rules/verdict.*:long_answers.*:files.*:protocol/*:$large"
wine_tests="rules/verdict.from_a_file/*:files.*:protocol/*:$large-files.devices_as_the_answer"
wine_tests+=":protocol/kattis.judges/answer_missing"
wine_tests+=":protocol/pc2.judges/answer_missing:protocol/pc2.judges/a_file_or_a_device_is_read_only_as_far_as_the_verdict_needs"
wine_tests+=":protocol/vijos.*"  # fd 3, which jd4 (Linux alone) hands its judge, is no Windows descriptor

# Runs the selected tests against one build's programs, in shards; prints
# how many passed and gives non-zero when any failed or none ran.
run_table() {
  local dir=$1 filter=$2 shards=$3 suffix=$4 wrapper=$5
  local pids=() i status=0
  for ((i = 0; i < shards; i++)); do
    CHECKER_BIN_DIR="$dir" CHECKER_EXE_SUFFIX="$suffix" CHECKER_WRAPPER="$wrapper" \
      GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
      "$tests" --gtest_filter="$filter" --gtest_brief=1 > "$dir/tests.$i" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { status=1; cat "$dir/tests.$i"; }
  done
  grep -h 'PASSED  \]' "$dir"/tests.* | awk '{n += $4} END {printf "%d tests", n; exit n == 0}' || status=1
  return $status
}

# The largest total: 2 GiB of the letter a, written once and shared.
big="$work/big"
mkdir -p "$big"
printf '2147483647%s\n' "$(printf ' 0%.0s' {1..25})" > "$big/input"
head -c 2147483647 /dev/zero | tr '\0' a > "$big/answer"

# Judges the largest total through one build: BUILD DIR SUFFIX WRAPPER.
# Each line says what a program gave; the last line says whether all was right.
largest_total() {
  local name=$1 dir=$2 suffix=$3 wrapper=$4 out="$2/largest.txt"
  local silent="$dir/16_checker$suffix" kattis="$dir/16_checker_kattis$suffix" fb="$dir/feedback"
  mkdir -p "$fb"
  # shellcheck disable=SC2086  # wrapper is a command line, or nothing
  {
    got() { printf '%s: %s\n' "$1" "$2"; }
    # The piped runs read from a process substitution: a pipe, and the
    # status is the program's alone.
    s=0; $wrapper "$silent" "$big/input" "$big/answer" || s=$?; got "16_checker, file" $s
    s=0; $wrapper "$kattis" "$big/input" "$big/input" "$fb" < "$big/answer" || s=$?; got "kattis, file redirected" $s
    if [ -z "$suffix" ]; then
      s=0; $wrapper "$silent" "$big/input" /dev/stdin < <(cat "$big/answer") || s=$?; got "16_checker, piped" $s
    fi
    s=0; $wrapper "$kattis" "$big/input" "$big/input" "$fb" < <(cat "$big/answer") || s=$?
    got "kattis, piped" "$s ($(head -c 60 "$fb/judgemessage.txt"))"
  } > "$out" 2>&1
}
# The same answer with a hole after it, to 3 GiB: only the first 2^31-1
# bytes are examined. Run after every largest_total, on the grown file.
largest_total_then_hole() {
  local dir=$1 suffix=$2 wrapper=$3 out="$1/largest.txt"
  local s=0
  # shellcheck disable=SC2086
  $wrapper "$dir/16_checker$suffix" "$big/input" "$big/answer" 2>/dev/null || s=$?
  printf '16_checker, file then a hole to 3 GiB: %s\n' $s >> "$out"
  s=0
  # shellcheck disable=SC2086
  $wrapper "$dir/16_checker_kattis$suffix" "$big/input" "$big/input" "$dir/feedback" < "$big/answer" 2>/dev/null || s=$?
  printf 'kattis, file then a hole to 3 GiB, redirected: %s\n' $s >> "$out"
}

# The first Wine run makes the prefix, and says so at length. One server
# stays up for the whole run: one that exits between two runs resets the
# next one's connection ("wine client error").
mkdir -p "$WINEPREFIX" && /usr/lib/wine/wineserver -p
"$wine" "$work/mingw-i686/16_checker.exe" example/input.txt example/answer.txt 2> "$work/wine-setup.log" ||
  { echo "wine: the example is not accepted"; cat "$work/wine-setup.log"; exit 1; }

echo "== the largest total through each build, in the background"
pids=()
for c in "${configs[@]}"; do
  IFS='|' read -r name _ suffix wrapper <<< "$c"
  largest_total "$name" "$work/$name" "$suffix" "$wrapper" &
  pids+=($!)
done

echo "== verdict table, large totals and a swapped answer through each build"
failures=()
for c in "${configs[@]}"; do
  IFS='|' read -r name _ suffix wrapper <<< "$c"
  filter=$linux_tests
  [ -n "$suffix" ] && filter=$wine_tests
  printf '%-12s ' "$name"
  if run_table "$work/$name" "$filter" "$jobs" "$suffix" "$wrapper"; then
    echo " passed"
  else
    echo " FAILED"
    failures+=("$name")
  fi
done

for pid in "${pids[@]}"; do wait "$pid"; done
truncate -s 3G "$big/answer"
pids=()
for c in "${configs[@]}"; do
  IFS='|' read -r name _ suffix wrapper <<< "$c"
  largest_total_then_hole "$work/$name" "$suffix" "$wrapper" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

echo "== the largest total, 2^31-1 letters a"
for c in "${configs[@]}"; do
  name=${c%%|*}
  while IFS= read -r line; do
    # Accepted everywhere, except that a pipe may give a judge error (1)
    # where the held half can't be allocated; anything else is a fault.
    status=${line#*: }
    status=${status%% *}
    ok=no
    case "$line" in
      16_checker,*) [ "$status" = 0 ] && ok=yes ;;
      "kattis, piped"*) { [ "$status" = 42 ] || { [ "$status" = 1 ] && [[ $line == *"could not be read"* ]]; }; } && ok=yes ;;
      kattis,*) [ "$status" = 42 ] && ok=yes ;;
    esac
    printf '%-12s %s%s\n' "$name" "$line" "$([ $ok = yes ] || echo '   <- WRONG')"
    [ $ok = yes ] || failures+=("$name: $line")
  done < "$work/$name/largest.txt"
done

if [ ${#failures[@]} -gt 0 ]; then
  echo "cross: FAILED: ${failures[*]}"
  exit 1
fi
echo "cross: all passed"
