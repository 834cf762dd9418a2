#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Portability CI, run from the repository root once build/ (or the tree that
# CHECKER_BUILD_DIR names) is configured
# with -DBUILD_TESTING=ON:
#  1. writes the single-file sources;
#  2. compiles every single file with g++ and clang (C++11, C++14, C++17 and
#     C++20, -O2 and -O0; and gnu++23, as Kattis builds) and with MinGW-w64,
#     warnings as errors;
#  3. runs the verdict table through every resulting program by its own
#     protocol, the Windows builds under Wine, and long, piped, CR LF and
#     0x1A answers through the Windows builds;
#  4. builds with -DCHECKER_STDIO=ON (the Windows file code on Linux) and
#     runs the whole test suite against that build.
set -euo pipefail
cd "$(dirname "$0")/.."

# CHECKER_JOBS caps the parallel jobs on a shared machine.
jobs=${CHECKER_JOBS:-$(nproc)}
# The configured build tree to use; build/ unless CHECKER_BUILD_DIR names another.
build=${CHECKER_BUILD_DIR:-build}
if ! grep -qs '^BUILD_TESTING:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "portable.sh: configure $build/ first: cmake -S . -B $build -DBUILD_TESTING=ON" >&2
  exit 1
fi
for p in g++ clang g++-mingw-w64-x86-64-posix wine64; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    echo "portable.sh: needs the Debian package $p" >&2
    exit 1
  fi
done

work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
cleanup() {
  # Wine's server for this prefix outlives the programs by a few seconds.
  if [ -d "$WINEPREFIX" ]; then /usr/lib/wine/wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== single-file sources"
cmake --build "$build" -j "$jobs" --target single_files checker_tests
read -r -a programs < "$build/single/programs.txt"
echo "programs: ${programs[*]}"
failures=()
tests="$build/tests/checker_tests"

echo "== compile matrix (-Wall -Wextra -Wpedantic -Werror)"
# C++11 and C++14 are what older judge compilers default to (HUSTOJ's, UOJ's,
# Hydro's C++ build): -O0 there is Hydro's and HUSTOJ's own build.
configs=(
  "gcc-c++11-O2|g++ -std=c++11 -O2 -static|"
  "gcc-c++11-O0|g++ -std=c++11 -O0 -static|"
  "gcc-c++14-O2|g++ -std=c++14 -O2 -static|"
  "gcc-c++14-O0|g++ -std=c++14 -O0 -static|"
  "gcc-c++17-O2|g++ -std=c++17 -O2 -static|"
  "gcc-c++17-O0|g++ -std=c++17 -O0 -static|"
  "gcc-c++20-O2|g++ -std=c++20 -O2 -static|"
  "gcc-c++20-O0|g++ -std=c++20 -O0 -static|"
  "gcc-gnu++23-O2|g++ -std=gnu++23 -O2 -static|"
  "clang-c++11-O2|clang++ -std=c++11 -O2 -static|"
  "clang-c++11-O0|clang++ -std=c++11 -O0 -static|"
  "clang-c++14-O2|clang++ -std=c++14 -O2 -static|"
  "clang-c++14-O0|clang++ -std=c++14 -O0 -static|"
  "clang-c++17-O2|clang++ -std=c++17 -O2 -static|"
  "clang-c++17-O0|clang++ -std=c++17 -O0 -static|"
  "clang-c++20-O2|clang++ -std=c++20 -O2 -static|"
  "clang-c++20-O0|clang++ -std=c++20 -O0 -static|"
  "mingw-c++17-O2|x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -static|.exe"
  # A reviewer's build: the plain loops alone, every byte through them.
  "gcc-plain-c++11-O2|g++ -std=c++11 -O2 -static -DCHECKER_PLAIN_KERNELS=1|"
  "clang-plain-c++17-O0|clang++ -std=c++17 -O0 -static -DCHECKER_PLAIN_KERNELS=1|"
)
# One compile: CONFIG|COMMAND|SUFFIX|PROGRAM. Leaves CONFIG/PROGRAM.ok or .log.
compile_one() {
  IFS='|' read -r name cmd suffix program <<< "$1"
  mkdir -p "$work/$name"
  # shellcheck disable=SC2086  # cmd is a command line
  if $cmd -Wall -Wextra -Wpedantic -Werror -o "$work/$name/$program$suffix" "$build/single/$program.cpp" \
      > "$work/$name/$program.log" 2>&1; then
    touch "$work/$name/$program.ok"
  fi
}
export -f compile_one
export work build
# shellcheck disable=SC2016  # $1 is the inner shell's
for c in "${configs[@]}"; do
  for p in "${programs[@]}"; do printf '%s|%s\n' "$c" "$p"; done
done | xargs -P "$jobs" -d '\n' -n 1 bash -c 'compile_one "$1"' _

failed=0
printf '%-20s' "config"; printf ' %s' "${programs[@]}"; echo
for c in "${configs[@]}"; do
  name=${c%%|*}
  printf '%-20s' "$name"
  for p in "${programs[@]}"; do
    if [ -e "$work/$name/$p.ok" ]; then
      printf " %-${#p}s" ok
    else
      printf " %-${#p}s" FAIL
      failed=1
    fi
  done
  echo
done
if [ "$failed" = 1 ]; then
  for f in "$work"/*/*.log; do
    [ -s "$f" ] && { echo "--- ${f#"$work/"}"; head -n 40 "$f"; }
  done
  exit 1
fi
# The reviewer's builds hold no vector loop: every byte goes through the plain ones.
for c in "${configs[@]}"; do
  name=${c%%|*}
  [[ $name == *-plain-* ]] || continue
  for p in "${programs[@]}"; do
    if nm "$work/$name/$p" | grep -qE '(letters|mirrored|space_run|pack)_(avx2|avx512|vbmi)'; then
      echo "$name/$p: holds vector loops"; exit 1
    fi
  done
done
echo "plain builds: no vector loop in any program"

# The tests that run a program and look only at what it does. The rest call
# the core in-process or run the build's own launcher.
validator_tests='format/validator_row.*:validator.pipe_closed_input_and_read_failure:validator.testlib_arguments'
linux_tests="rules/verdict.*:long_answers.*:files.*:protocol/*:faults/*:output_files.*:piped_answer.*:programs/read_errors.*:$validator_tests"
# Windows has no /dev/stdin and no /dev/zero: the pipe and device tests stay
# with the Linux builds, and the fixtures below feed Wine a pipe instead.
# A closed stdin can't be shown to a Windows program under Wine: the Unix
# descriptor 0 is taken by the loader's own files and reads as a broken file.
wine_tests="rules/verdict.from_a_file/*:files.*:protocol/*:$validator_tests-files.devices_as_the_answer:protocol/kattis.judges/answer_missing"
wine_tests+=":protocol/pc2.judges/answer_missing:protocol/pc2.judges/a_file_or_a_device_is_read_only_as_far_as_the_verdict_needs"
# jd4 runs on Linux alone, and hands its judge the test on descriptor 3, which a Windows program has not.
wine_tests+=":protocol/vijos.*"

# Runs the selected tests against the programs in one directory, in shards.
run_table() {
  local dir=$1 filter=$2 shards=$3 log=$4
  local pids=() i status=0
  for ((i = 0; i < shards; i++)); do
    CHECKER_BIN_DIR="$dir" GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
      "$tests" --gtest_filter="$filter" --gtest_brief=1 > "$log.$i" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { status=1; cat "$log.$i"; }
  done
  # A filter that matches nothing must not pass for a clean run.
  grep -h 'PASSED  \]' "$log".* | awk '{n += $4} END {printf "%d tests", n; exit n == 0}' || status=1
  return $status
}

echo "== verdict table through each Linux build"
for c in "${configs[@]}"; do
  name=${c%%|*}
  [[ $name == mingw* ]] && continue
  printf '%-16s ' "$name"
  filter=$linux_tests
  # clang at -O0 keeps every vector temporary in its own stack slot, and no
  # judge builds the checker so: the 16 KiB stack runs are for the others.
  [[ $name == clang-*-O0 ]] && filter="$filter-faults/output.right_on_a_16_kib_stack/*"
  if run_table "$work/$name" "$filter" 4 "$work/$name/tests"; then echo " passed"; else failures+=("$name"); fi
done

echo "== Windows builds under Wine"
win="$work/mingw-c++17-O2"
# The first run makes the prefix, and says so at length.
"$wine" "$win/16_checker.exe" example/input.txt example/answer.txt 2> "$work/wine-setup.log"
printf '%-16s ' "wine"
if CHECKER_WRAPPER="$wine" CHECKER_EXE_SUFFIX=.exe run_table "$win" "$wine_tests" "$jobs" "$win/tests"; then
  echo " passed"
# Under load Wine now and then loses a program's output or a file it wrote,
# or its loader trips over itself (one or two of its 1,000 tests in some
# runs, with the old stdio writes too; never on Linux): the tests that failed
# run once more, alone, and each must pass then. A run whose failures can't
# be named (a shard that died) runs the whole table again.
elif again=$(sed -n 's/^\[  FAILED  \] \([A-Za-z_][^ ,]*\).*/\1/p' "$win/tests".* | sort -u | paste -sd:) &&
     printf '%-16s ' "wine, again" &&
     CHECKER_WRAPPER="$wine" CHECKER_EXE_SUFFIX=.exe run_table "$win" "${again:-$wine_tests}" 1 "$win/tests.again"; then
  echo " passed on the second run (${again:-the whole table}); the first run's failures are above"
else
  failures+=("wine")
fi

# Long answers that cross the 64 KiB read blocks, from a file, redirected
# and piped into the validator that reads standard input, and behind a long
# run of CR LF, which a text-mode read would shorten.
fixtures="$work/fixtures"
mkdir -p "$fixtures/feedback"
awk -v d="$fixtures" '
function emit(name, crlf, change, ctrl_z,    i, out, c) {
  out = d "/" name
  printf "" > out
  for (i = 0; i < crlf; i++) printf "\r\n" > out
  for (i = 0; i < n; i++) {
    c = s[i]
    if (i == change) c = c == "z" ? "y" : "z"
    if (i == ctrl_z) c = sprintf("%c", 26)
    printf "%s", c > out
  }
  close(out)
}
BEGIN {
  n = 200001
  letters = "abcdefghijklmnopqrstuvwxyz"
  for (i = 0; i < n; i++) s[i] = "a"
  for (i = 0; i < (n - 1) / 2; i++) s[i] = s[n - 1 - i] = substr(letters, (i * 7 + int(i / 3)) % 26 + 1, 1)
  for (i = 0; i < n; i++) tally[s[i]]++
  for (k = 1; k <= 26; k++) printf "%d%s", tally[substr(letters, k, 1)], k < 26 ? " " : "\n" > (d "/input")
  close(d "/input")
  emit("good", 0, -1, -1)
  emit("bad", 0, 150000, -1)
  emit("crlf_good", 40000, -1, -1)
  emit("crlf_bad", 40000, 150000, -1)
  emit("ctrl_z", 0, -1, 100)
}'
expect() {
  local want=$1 what=$2 got=0
  shift 2
  "$@" || got=$?
  if [ "$got" != "$want" ]; then
    echo "wine: $what: status $got, expected $want"
    failures+=("wine: $what")
  else
    echo "wine: $what: $got"
  fi
}
# Runs a command with the file's bytes on a pipe as its standard input.
piped() {
  local file=$1
  shift
  # A pipe, not a redirected file: the validator must not be able to seek.
  # shellcheck disable=SC2002
  cat "$file" | "$@"
}
f=$fixtures
for a in good crlf_good; do
  expect 0 "16_checker, $a answer file" "$wine" "$win/16_checker.exe" "$f/input" "$f/$a"
done
for a in bad crlf_bad ctrl_z; do
  expect 1 "16_checker, $a answer file" "$wine" "$win/16_checker.exe" "$f/input" "$f/$a"
done
if [ -e "$win/16_checker_kattis.exe" ]; then
  kattis=("$wine" "$win/16_checker_kattis.exe" "$f/input" "$f/input" "$f/feedback")
  expect 42 "kattis, good answer redirected" "${kattis[@]}" < "$f/good"
  expect 43 "kattis, bad answer redirected" "${kattis[@]}" < "$f/bad"
  expect 42 "kattis, good answer piped" piped "$f/crlf_good" "${kattis[@]}"
  expect 43 "kattis, bad answer piped" piped "$f/bad" "${kattis[@]}"
  # Read in text mode, 0x1A would end the answer: a short one, not a wrong byte.
  expect 43 "kattis, 0x1A answer piped" piped "$f/ctrl_z" "${kattis[@]}"
  if ! grep -q 'character 101 of the answer is .*not a lowercase letter' "$f/feedback/judgemessage.txt"; then
    echo "wine: kattis, 0x1A answer piped: says $(cat "$f/feedback/judgemessage.txt")"
    failures+=("wine: 0x1A read as the end")
  fi
fi

echo "== the stdio build: whole test suite"
cmake -S . -B build-stdio -DCHECKER_STDIO=ON -DBUILD_TESTING=ON > /dev/null
cmake --build build-stdio -j "$jobs" > "$work/stdio-build.log" 2>&1 || { cat "$work/stdio-build.log"; exit 1; }
if ctest --test-dir build-stdio -j "$jobs" > "$work/stdio.log" 2>&1; then
  tail -n 3 "$work/stdio.log"
else
  ctest --test-dir build-stdio --rerun-failed --output-on-failure 2>&1 | tail -n 40 || true
  failures+=("stdio build tests")
fi

if [ ${#failures[@]} -gt 0 ]; then
  echo "portable: FAILED: ${failures[*]}"
  exit 1
fi
echo "portable: all passed"
