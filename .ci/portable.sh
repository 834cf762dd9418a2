#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Portability CI, run from the repository root once build/ (or the tree that
# CHECKER_BUILD_DIR names) is configured
# with -DBUILD_TESTING=ON:
#  1. writes the single-file sources and the judge folders;
#  2. compiles every single file with g++ and clang (C++11, C++14, C++17 and
#     C++20, -O2 and -O0; and gnu++23, as Kattis builds) and with MinGW-w64,
#     warnings as errors;
#  3. runs the verdict table through every resulting program by its own
#     protocol, the Windows builds under Wine, and long, piped, CR LF and
#     0x1A answers through the Windows builds;
#  4. takes each judge folder as its judge's loader reads it, builds its
#     file with that judge's own command and judges an accepted answer, a
#     rejected one and a broken test through the judge's protocol;
#  5. builds with -DCHECKER_STDIO=ON (the Windows file code on Linux) and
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

echo "== single-file sources and judge folders"
cmake --build "$build" -j "$jobs" --target single_files judge_folders checker_tests
read -r -a programs < "$build/single/programs.txt"
echo "programs: ${programs[*]}"
# CHECKER_JUDGES_DIR names other judge folders (a release's, unpacked) to
# check instead of $build/judges; only that part of the script runs then.
judges_only=${CHECKER_JUDGES_DIR:+yes}
failures=()
tests="$build/tests/checker_tests"
if [ -z "$judges_only" ]; then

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
# SYZOJ builds with -mx32; checked where this machine has the x32 libraries.
if echo 'int main() {}' | g++ -mx32 -x c++ -o /dev/null - 2>/dev/null; then
  g++ -mx32 -std=c++17 -O2 -Wall -Wextra -Wpedantic -Werror -fsyntax-only "$build/single/16_checker_syzoj.cpp"
  echo "g++ -mx32: ok"
else
  echo "g++ -mx32: skipped, no x32 libraries here (Debian g++-multilib)"
fi

# The tests that run a program and look only at what it does. The rest call
# the core in-process or run the build's own launcher.
validator_tests='format/validator_row.*:validator.pipe_closed_input_and_read_failure:validator.testlib_arguments'
linux_tests="rules/verdict.*:long_answers.*:files.*:protocol/*:faults/*:output_files.*:piped_answer.*:$validator_tests"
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
fi  # judges_only
# The Windows builds below need Wine's prefix, which the first run makes (and
# says so at length); above, the Wine tests made it.
if [ -n "$judges_only" ]; then "$wine" wineboot --init > "$work/wine-setup.log" 2>&1; fi

# Each judge folder as its judge takes it: the file name and settings its
# loader reads (from the folder's own config, not from this script), built
# with that judge's own command, then run by its protocol on an accepted
# answer, a rejected one and (where the protocol can say so) a broken test.
echo "== judge folders, built and run as each judge does"
jf="$work/judge-folders"
J=${CHECKER_JUDGES_DIR:-$build/judges}
mkdir -p "$jf"
cp example/input.txt "$jf/in"
cp example/answer.txt "$jf/good"
printf 'racecra\n' > "$jf/bad"
printf '2 1 0\n' > "$jf/broken"
# The value of "key:" in a YAML file (first match, quotes and comments dropped).
yaml_value() {
  sed -n "s/^[[:space:]]*$2:[[:space:]]*//p" "$1" | sed 's/[[:space:]]*#.*//; s/^"\(.*\)"$/\1/' | head -n 1
}
have() { [[ " ${programs[*]} " == *" $1 "* ]]; }
# Each run_* prints what the judge makes of one run: accepted, rejected or failed.
run_silent() {  # EXE IN OUT: exit 0 / 1, anything else a system error
  local s=0; "$1" "$2" "$3" > /dev/null 2>&1 || s=$?
  case $s in 0) echo accepted ;; 1) echo rejected ;; *) echo "failed($s)" ;; esac
}
run_testlib() {  # EXE IN OUT: Hydro and UOJ read the stderr line only
  local s=0 line
  line=$("$1" "$2" "$3" "$2" 2>&1 > /dev/null | head -n 1) || s=$?
  case "$line" in
    "ok "*) echo accepted ;; "wrong answer "*) echo rejected ;; "FAIL "*) echo failed ;; *) echo "odd: $line" ;;
  esac
}
run_kattis() {  # EXE IN OUT [run script]: 42 / 43 with judgemessage.txt, else a judge error
  local s=0 fb
  fb=$(mktemp -d "$jf/fb.XXXX")
  "$1" "$2" "$2" "$fb" < "$3" > /dev/null 2>&1 || s=$?
  if [ "$s" = 42 ]; then echo accepted
  elif [ "$s" = 43 ] && [ -s "$fb/judgemessage.txt" ]; then echo rejected
  elif [ "$s" != 43 ]; then echo failed
  else echo "odd: 43 without judgemessage.txt"; fi
}
run_dmoj() {  # EXE IN OUT: type testlib, 0 / 1 / 3, the feedback on stdout
  local s=0 said
  said=$("$1" "$2" "$3" "$2" 2> /dev/null) || s=$?
  case $s in
    0) echo accepted ;; 1) echo rejected ;; 3) echo failed ;; *) echo "odd: $s" ;;
  esac
  # DMOJ shows the user the standard output: a verdict without it says nothing.
  if [ "$s" != 0 ] && [ -z "$said" ]; then echo "odd: nothing on stdout"; fi
}
run_hustoj() {  # EXE IN OUT: spj in std.out user.out, 0 / 1, a judge error said on stderr
  local s=0 said
  said=$("$1" "$2" "$2" "$3" 2>&1 > /dev/null) || s=$?
  case "$s:$said" in 0:*) echo accepted ;; "1:judge error: "*) echo failed ;; 1:*) echo rejected ;; *) echo "odd: $s" ;; esac
}
run_lemon() {  # EXE IN OUT: the score file, exit 0; anything else a run-time error
  local s=0 d
  d=$(mktemp -d "$jf/lemon.XXXX")
  "$1" "$2" "$3" "$2" 10 "$d/score" "$d/message" > /dev/null 2>&1 || s=$?
  if [ "$s" != 0 ]; then echo failed; return; fi
  case "$(cat "$d/score")" in 10) echo accepted ;; 0) echo rejected ;; *) echo "odd: score $(cat "$d/score")" ;; esac
}
run_syzoj() {  # EXE IN OUT: input and user_out in the working directory, score on stdout
  local s=0 d score
  d=$(mktemp -d "$jf/syzoj.XXXX")
  cp "$2" "$d/input"; cp "$3" "$d/user_out"; cp "$2" "$d/answer"; : > "$d/code"
  score=$(cd "$d" && "$1" 2> /dev/null) || s=$?
  case "$s:$score" in 0:100) echo accepted ;; 0:0) echo rejected ;; 1:) echo failed ;; *) echo "odd: $s '$score'" ;; esac
}
run_cms() {  # EXE IN OUT: checker input correct_output user_output, score on stdout
  local s=0 score
  score=$("$1" "$2" "$2" "$3" 2> /dev/null) || s=$?
  case "$s:$score" in 0:1.0) echo accepted ;; 0:0.0) echo rejected ;; 0:*) echo "odd: $score" ;; *) echo failed ;; esac
}
run_validator() {  # WANT IN COMMAND...: a validator's status on IN, against the status wanted
  local want=$1 in=$2 s=0; shift 2
  "$@" < "$in" > /dev/null 2>&1 || s=$?
  [ "$s" = "$want" ] && echo "$s" || echo "$s, expected $want"
}
# Judges the three fixtures with RUNNER EXE; the broken test only where the
# protocol has a judge error. Prints one line; returns 1 on a wrong outcome.
judge_fixtures() {
  local label=$1 runner=$2 exe=$3 broken=$4 got want=(accepted rejected failed) i=0 line="" bad=0
  local fixtures=(good bad broken)
  [ "$broken" = yes ] || fixtures=(good bad)
  for f in "${fixtures[@]}"; do
    if [ "$f" = broken ]; then got=$($runner "$exe" "$jf/broken" "$jf/good"); else got=$($runner "$exe" "$jf/in" "$jf/$f"); fi
    line+=" $f=$got"
    [ "$got" = "${want[$i]}" ] || bad=1
    i=$((i + 1))
  done
  if [ "$bad" = 0 ]; then echo "$label:$line"; else echo "$label: WRONG:$line"; return 1; fi
}
# Builds SOURCE as EXE with a judge's command line (SOURCE and EXE appended).
judge_build() {
  local exe=$1 src=$2; shift 2
  if ! "$@" -o "$exe" "$src" > "$exe.log" 2>&1; then
    echo "build failed: $* -o $exe $src"; head -n 20 "$exe.log"; return 1
  fi
}
# LABEL PROGRAM COMMAND...: runs COMMAND in the background when PROGRAM is
# built; jf_collect prints each one's lines in order and its failures.
jf_labels=()
jf_pids=()
jf_check() {
  local label=$1 program=$2 n=${#jf_labels[@]}; shift 2
  jf_labels+=("$label")
  if ! have "$program"; then
    echo "$label: skipped, $program is not built yet" > "$jf/log.$n"; jf_pids+=(0); return
  fi
  "$@" > "$jf/log.$n" 2>&1 &
  jf_pids+=($!)
}
jf_collect() {
  local i failed=()
  for i in "${!jf_labels[@]}"; do
    if [ "${jf_pids[$i]}" != 0 ] && ! wait "${jf_pids[$i]}"; then failed+=("${jf_labels[$i]}"); fi
    cat "$jf/log.$i"
  done
  if [ ${#failed[@]} -gt 0 ]; then failures+=("judge folders: ${failed[*]}"); fi
}

jf_qduoj() {
  local d="$J/qduoj"
  judge_build "$jf/qduoj" "$d/spj.cpp" g++ -DONLINE_JUDGE -O2 -w -std=c++20 -lm &&
    judge_fixtures qduoj run_silent "$jf/qduoj" no
}
# Hydro's language from the file name: its last dot-part, or the last two,
# that names a language ('@' counts as a dot).
jf_hydro() {
  local d="$J/hydro/$1" file type lang last two cmd
  file=$(yaml_value "$d/config.yaml" checker)
  # checker: {file: ..., lang: ...} keeps the file and drops the lang.
  [ -n "$file" ] || file=$(yaml_value "$d/config.yaml" file)
  type=$(yaml_value "$d/config.yaml" checker_type)
  [ -f "$d/$file" ] || { echo "hydro/$1: config.yaml names '$file', which is not in the folder"; return 1; }
  last=${file//@/.}; two=${last%.*}; last=${last##*.}; two="${two##*.}.$last"
  for lang in "$last" "$two"; do
    case $lang in
      cc) cmd="g++ -Wall -std=c++14 -lm"; break ;;
      cc.cc17o2) cmd="g++ -Wall -std=c++17 -lm -O2"; break ;;
      *) cmd="" ;;
    esac
  done
  [ -n "$cmd" ] || { echo "hydro/$1: no language in the name $file"; return 1; }
  cp "$d/$file" "$jf/hydro-$1.cc"
  # shellcheck disable=SC2086  # cmd is a command line
  judge_build "$jf/hydro-$1" "$jf/hydro-$1.cc" $cmd || return 1
  case $type in
    qduoj) judge_fixtures "hydro/$1 ($lang)" run_silent "$jf/hydro-$1" no ;;
    testlib) judge_fixtures "hydro/$1 ($lang)" run_testlib "$jf/hydro-$1" yes ;;
    kattis) judge_fixtures "hydro/$1 ($lang)" run_kattis "$jf/hydro-$1" yes ;;
    *) echo "hydro/$1: checker_type '$type'"; return 1 ;;
  esac
}
# LOJ refuses a checker without compileAndRunOptions, and builds from them.
jf_loj() {
  local d="$J/$1" file std o m iface
  file=$(yaml_value "$d/checker.yml" filename)
  iface=$(yaml_value "$d/checker.yml" interface)
  grep -q '^[[:space:]]*compileAndRunOptions:' "$d/checker.yml" || { echo "$1: no compileAndRunOptions"; return 1; }
  std=$(yaml_value "$d/checker.yml" std); o=$(yaml_value "$d/checker.yml" O); m=$(yaml_value "$d/checker.yml" m)
  [ -f "$d/$file" ] || { echo "$1: checker.yml names '$file', which is not in the folder"; return 1; }
  judge_build "$jf/${1//\//-}" "$d/$file" g++ "-std=$std" "-O$o" "-m$m" || return 1
  case $iface in
    qduoj) judge_fixtures "$1 (-std=$std -O$o)" run_silent "$jf/${1//\//-}" no ;;
    domjudge) judge_fixtures "$1 (-std=$std -O$o)" run_kattis "$jf/${1//\//-}" yes ;;
    *) echo "$1: interface '$iface'"; return 1 ;;
  esac
}
jf_dmoj() {
  local d="$J/dmoj" file lang type
  file=$(yaml_value "$d/init.yml" files | tr -d '[] ')
  lang=$(yaml_value "$d/init.yml" lang); type=$(yaml_value "$d/init.yml" type)
  if [ "$lang" != CPP17 ] || [ "$type" != testlib ]; then echo "dmoj: lang '$lang', type '$type'"; return 1; fi
  [ -f "$d/$file" ] || { echo "dmoj: init.yml names '$file', which is not in the folder"; return 1; }
  judge_build "$jf/dmoj" "$d/$file" g++ -std=c++17 -O2 -march=native && judge_fixtures dmoj run_dmoj "$jf/dmoj" yes
}
# ejudge runs check_cmd as `check in out`, with the jury's answer as a third
# path under use_corr = 1, stdin /dev/null, stdout and stderr appended to
# one file: the checker's output, and for OK and wrong answer the comment.
# Status 0 OK, 1 or 5 wrong answer, 2 or 4 presentation error, anything
# else check failed. The comment must start with the protocol's word
# (testlib) or be empty (silent); a check failed's output with "FAIL ".
run_ejudge() {  # EXE IN OUT, with use_corr and protocol from jf_ejudge
  local s=0 out comment got exe args=("$2" "$3")
  if [ "$use_corr" = 1 ]; then args+=("$2"); fi
  out=$(mktemp "$jf/ejudge.XXXX")
  # By its full path, from a working directory of its own, as ejudge starts it.
  exe=$(realpath "$1")
  (cd "$(mktemp -d "$jf/ejudge-run.XXXX")" && "$exe" "${args[@]}" < /dev/null >> "$out" 2>&1) || s=$?
  comment=$(tr '\000-\037' ' ' < "$out" | sed 's/ *$//' | tr '"&<>' '????')
  case $s in 0) got=accepted ;; 1 | 5) got=rejected ;; 2 | 4) got="presentation error" ;; *) got=failed ;; esac
  case "$protocol:$got:$comment" in
    silent:*:) echo "$got" ;;
    testlib:accepted:"ok "* | testlib:rejected:"wrong answer "* | testlib:failed:"FAIL "*) echo "$got" ;;
    *) echo "odd: $got ($s), output '$comment'" ;;
  esac
}
# FOLDER PROTOCOL: the shipped check, then check.cpp rebuilt as ejudge's
# "check contest settings" rebuilds a source newer than its program: by its
# make rule (libchecker, unused, an empty stand-in here), or with
# -std=gnu++17 and no library under enable_testlib_mode = 1.
jf_ejudge() {
  local d="$J/$1" protocol=$2 cmd use_corr broken=yes lib="$jf/${1//\//-}-lib" b name flags libs exe needed
  cmd=$(sed -n 's/^check_cmd[[:space:]]*=[[:space:]]*"\(.*\)"/\1/p' "$d/serve.cfg")
  use_corr=$(sed -n 's/^use_corr[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p' "$d/serve.cfg")
  [ -x "$d/$cmd" ] || { echo "$1: check_cmd '$cmd' is not an executable in the folder"; return 1; }
  [ "$protocol" = silent ] && broken=no
  if [ "$protocol" = testlib ] && [ "$use_corr" != 1 ]; then echo "$1: no use_corr = 1, testlib's third path"; return 1; fi
  if readelf -l "$d/$cmd" | grep -q INTERP; then echo "$1: $cmd is not static"; return 1; fi
  judge_fixtures "$1 ($cmd, static)" run_ejudge "$d/$cmd" "$broken" || return 1
  [ -f "$d/$cmd.cpp" ] || return 0
  [ "$d/$cmd" -nt "$d/$cmd.cpp" ] || { echo "$1: $cmd.cpp is newer than $cmd: ejudge would rebuild it"; return 1; }
  mkdir -p "$lib/include/ejudge"
  ar rc "$lib/libchecker.a"
  for b in "make rule|-Wall -g -O2 -I$lib/include/ejudge -L$lib -Wl,--rpath,$lib|-lchecker -lm" \
      "enable_testlib_mode = 1|-DEJUDGE -Wall -g -O2 -std=gnu++17|"; do
    IFS='|' read -r name flags libs <<< "$b"
    exe="$lib/$cmd-${name%% *}"
    # shellcheck disable=SC2086  # flags and libs are command-line words
    if ! g++ -DEJUDGE $flags "$d/$cmd.cpp" "-o$exe" $libs > "$exe.log" 2>&1; then
      echo "$1: ejudge's rebuild ($name) failed: g++ -DEJUDGE $flags $cmd.cpp -o$cmd $libs"; head -n 20 "$exe.log"; return 1
    fi
    needed=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v -x 'libc.so.6' || true)
    [ -z "$needed" ] || { echo "$1: rebuilt by the $name, needs $needed"; return 1; }
    judge_fixtures "$1 (rebuilt: $name, libc alone)" run_ejudge "$exe" "$broken" || return 1
  done
}
# The whole verdict table and the output faults through the two shipped
# testlib checks, called as ejudge calls them.
jf_ejudge_table() {
  local bin="$jf/ejudge-bin"
  mkdir -p "$bin"
  ln -sf "$(realpath "$J/ejudge/check")" "$bin/16_checker_testlib"
  ln -sf "$(realpath "$J/ejudge/secret-tests/check")" "$bin/16_checker_testlib_contestant"
  if CHECKER_BIN_DIR="$bin" "$tests" --gtest_filter='protocol/ejudge.*:faults/output.*/testlib*' --gtest_brief=1 \
      > "$bin/log" 2>&1; then
    echo "ejudge, the shipped checks: $(sed -n 's/.*PASSED  \] \([0-9]*\) tests.*/\1/p' "$bin/log") tests passed"
  else
    cat "$bin/log"; return 1
  fi
}
jf_uoj() {
  judge_build "$jf/uoj-$2" "$J/$1/chk.cpp" g++ -O2 -std=gnu++14 && judge_fixtures "$1 (gnu++14 -O2)" run_testlib "$jf/uoj-$2" yes
}
# Without data.yml SYZOJ takes the first of these names that is there.
jf_syzoj() {
  local d="$J/$1" name std=""
  for name in spj_cpp.cpp:c++03 spj_cpp11.cpp:c++11 spj_cpp17.cpp:c++17; do
    [ -f "$d/${name%%:*}" ] && { std=${name#*:}; name=${name%%:*}; break; }
  done
  [ -n "$std" ] || { echo "$1: no spj_cpp*.cpp, SYZOJ would compare by diff"; return 1; }
  # -mx32 left out: this kernel can't run x32 programs.
  judge_build "$jf/${1//\//-}" "$d/$name" g++ "-std=$std" -O2 &&
    judge_fixtures "$1 ($name, -std=$std -O2)" run_syzoj "$jf/${1//\//-}" yes
}
jf_hustoj() {
  judge_build "$jf/hustoj" "$J/hustoj/spj.cc" g++ && judge_build "$jf/hustoj14" "$J/hustoj/spj.cc" g++ -std=gnu++14 &&
    judge_fixtures "hustoj (g++ default)" run_hustoj "$jf/hustoj" yes &&
    judge_fixtures "hustoj (gnu++14, its systems' default)" run_hustoj "$jf/hustoj14" yes
}
jf_lemon() {
  judge_build "$jf/lemon" "$J/lemon/spj.cpp" g++ -O2 -std=c++17 && judge_fixtures lemon run_lemon "$jf/lemon" yes
}
# Names the libraries besides libc that a program built here loads, or nothing.
needs_more_than_libc() {
  readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v -x 'libc.so.6' || true
}
# Runs the protocol suites FILTER against the programs NAME=EXE... as the
# shipped builds, from a folder of links; prints how many tests passed.
judge_table() {
  local label=$1 filter=$2 bin n; shift 2
  bin=$(mktemp -d "$jf/table.XXXX")
  for n in "$@"; do ln -s "$(realpath "${n#*=}")" "$bin/${n%%=*}"; done
  if CHECKER_BIN_DIR="$bin" "$tests" --gtest_filter="$filter" --gtest_brief=1 > "$bin/log" 2>&1; then
    echo "$label: $(sed -n 's/.*PASSED  \] \([0-9]*\) tests.*/\1/p' "$bin/log") tests passed"
  else
    cat "$bin/log"; return 1
  fi
}
# HOJ: the special judge pasted in the problem form as SPJ-C++, saved as
# spj.cpp and built alone, once per problem, with HOJ's own command; run as
# `spj IN USER_OUTPUT ANS` in its working folder with an empty stdin.
# Exit 0 is accepted; HOJ's own codes 99-103 stand for themselves; any
# other exit is read from the first 1,024 characters of stderr by prefix
# (AbstractJudge.parseTestLibErr): "ok " accepted, "wrong answer " and
# "wrong output format " wrong answer, "partially correct " and "points "
# partly right, "FAIL " or anything else System Error, as is a non-zero
# exit with nothing on stderr.
hoj_build() {  # FOLDER DIR: builds FOLDER/spj.cpp as DIR/spj
  mkdir -p "$2"
  cp "$1/spj.cpp" "$2/spj.cpp"
  (cd "$2" && g++ -DONLINE_JUDGE -O2 -w -fmax-errors=3 -std=c++14 spj.cpp -lm -o spj) > "$2/build.log" 2>&1 ||
    { echo "HOJ's build of $1/spj.cpp failed"; head -n 20 "$2/build.log"; return 1; }
  local needed
  needed=$(needs_more_than_libc "$2/spj")
  [ -z "$needed" ] || { echo "$1: HOJ's build needs $needed"; return 1; }
}
run_hoj() {  # EXE IN OUT
  local s=0 d err
  d=$(mktemp -d "$jf/hoj-run.XXXX")
  cp "$2" "$d/1000_input"; cp "$3" "$d/1000_user_output"; cp "$2" "$d/1000_output"
  err=$(cd "$d" && "$1" "$d/1000_input" "$d/1000_user_output" "$d/1000_output" < /dev/null 2>&1 > /dev/null) || s=$?
  err=${err:0:1024}
  case $s in
    0) echo accepted; return ;;
    99 | 100 | 101 | 102 | 103) echo "odd: HOJ's own code $s"; return ;;
  esac
  case "$err" in
    "ok "*) echo accepted ;;
    "wrong answer "* | "wrong output format "*) echo rejected ;;
    "partially correct "* | "points "*) echo "odd: partly right ($s)" ;;
    "FAIL "*) echo failed ;;
    "") echo "odd: System Error with no message ($s)" ;;
    *) echo "odd: System Error without a FAIL line ($s): $err" ;;
  esac
}
jf_hoj() {
  local d="$J/$1" b="$jf/${1//\//-}"
  [ -f "$d/spj.cpp" ] || { echo "$1: no spj.cpp"; return 1; }
  hoj_build "$d" "$b" && judge_fixtures "$1 (SPJ-C++, -std=c++14, libc alone)" run_hoj "$b/spj" yes
}
# The whole verdict table and the output faults through both HOJ builds.
jf_hoj_table() {
  hoj_build "$J/hoj" "$jf/hoj-table" && hoj_build "$J/hoj/secret-tests" "$jf/hoj-table-secret" &&
    judge_table "hoj, HOJ's builds" 'protocol/hoj.*:faults/output.*/testlib' \
      "16_checker_testlib=$jf/hoj-table/spj" "16_checker_testlib_contestant=$jf/hoj-table-secret/spj"
}
# Judgels: the problem's grading folder as GradingWorker reads it. engine.txt,
# read whole, names the engine; config.json is the engine's config, whose
# customScorer names a file in helpers/. CustomScorer builds that file
# alone in a sandbox of its own as C++17 (Cpp17GradingLanguage:
# g++ -std=c++17 -o NAME FILE -O2 -lm, NAME the file's name less its
# extension) and runs ./NAME INPUT JURY_OUTPUT EVALUATION_OUTPUT with bare
# names in its folder, stdout to _scoring.out and stdin left as it is. A
# non-zero exit fails the whole grading as Internal Error; otherwise
# TestCaseVerdictParser splits the output at "\n": line 1 exactly AC or WA
# (or OK and points), line 2 the feedback shown with the test's score.
run_judgels() {  # EXE IN OUT
  local d s=0 fd pos first second exe
  d=$(mktemp -d "$jf/judgels-run.XXXX")
  exe=$(basename "$1")
  cp "$1" "$d/$exe"; cp "$2" "$d/1_1.in"; cp "$2" "$d/1_1.out"; cp "$3" "$d/_evaluation.out"
  # Standard input is whatever the grader had: a file, whose offset shows a read.
  exec {fd}< "$jf/good"
  (cd "$d" && "./$exe" 1_1.in 1_1.out _evaluation.out > _scoring.out 2> /dev/null <&"$fd") || s=$?
  pos=$(sed -n 's/^pos:[[:space:]]*//p' "/proc/$BASHPID/fdinfo/$fd")
  exec {fd}<&-
  [ "$pos" = 0 ] || { echo "odd: read $pos bytes of its standard input"; return; }
  [ "$s" = 0 ] || { echo failed; return; }
  [ -s "$d/_scoring.out" ] || { echo "odd: Expected: <code> on the first line"; return; }
  first=$(head -n 1 "$d/_scoring.out"); second=$(sed -n 2p "$d/_scoring.out")
  # One verdict line and one feedback line, nothing more.
  printf '%s\n%s\n' "$first" "$second" | cmp -s - "$d/_scoring.out" || { echo "odd: not two lines"; return; }
  [ -n "$second" ] || { echo "odd: no feedback"; return; }
  case "$first" in AC) echo accepted ;; WA) echo rejected ;; *) echo "odd: Unknown verdict: $first" ;; esac
}
# The scorer's file from the folder's config.json, or a reason on stderr.
judgels_scorer() {
  local script="$jf/judgels-config.cmake"
  cat > "$script" << 'CMAKE'
file(READ "${CONFIG}" json)
foreach(key timeLimit memoryLimit)
  string(JSON value ERROR_VARIABLE err GET "${json}" ${key})
  if(err OR NOT value MATCHES "^[0-9]+$")
    message(FATAL_ERROR "config.json: ${key} is not a number")
  endif()
endforeach()
string(JSON type ERROR_VARIABLE err TYPE "${json}" testData)
if(err OR NOT type STREQUAL "ARRAY")
  message(FATAL_ERROR "config.json: no testData list")
endif()
string(JSON scorer ERROR_VARIABLE err GET "${json}" customScorer)
if(err)
  message(FATAL_ERROR "config.json: no customScorer")
endif()
file(WRITE "${OUT}" "${scorer}")
CMAKE
  cmake -DCONFIG="$1" -DOUT="$jf/judgels-scorer-name" -P "$script" > /dev/null || return 1
  cat "$jf/judgels-scorer-name"
}
jf_judgels() {
  local d="$J/judgels" scorer name sb="$jf/judgels-scorer" needed
  cmp -s <(printf Batch) "$d/engine.txt" || cmp -s <(printf BatchWithSubtasks) "$d/engine.txt" ||
    { echo "judgels: engine.txt is not Batch: '$(cat "$d/engine.txt")'"; return 1; }
  scorer=$(judgels_scorer "$d/config.json") || return 1
  [ -f "$d/helpers/$scorer" ] || { echo "judgels: customScorer '$scorer' is not in helpers/"; return 1; }
  name=${scorer%.*}
  mkdir -p "$sb"
  cp "$d/helpers/$scorer" "$sb/"
  (cd "$sb" && g++ -std=c++17 -o "$name" "$scorer" -O2 -lm) > "$sb.log" 2>&1 ||
    { echo "judgels: the scorer's build failed"; head -n 20 "$sb.log"; return 1; }
  needed=$(needs_more_than_libc "$sb/$name")
  [ -z "$needed" ] || { echo "judgels: the scorer needs $needed"; return 1; }
  judge_fixtures "judgels (helpers/$scorer, C++17, libc alone)" run_judgels "$sb/$name" yes &&
    judge_table "judgels, the scorer as Judgels builds it" 'protocol/judgels.*:faults/output.*/judgels' \
      "16_checker_judgels=$sb/$name"
}
# ROOM: the room's own loader check (judges/ROOM/check.py) on the folders in $J.
jf_room() {
  python3 "judges/$1/check.py" "$J" --tests "$tests"
}
jf_cms() {
  judge_fixtures cms run_cms "$J/cms/check/checker" yes
}
# A legacy package: validation: custom, output_validators/NAME/ alone, built
# by its build script and started by run; no subfolders (DOMjudge flattens).
jf_kattis_legacy() {
  local d="$J/kattis-legacy" v
  grep -q '^validation:[[:space:]]*custom' "$d/problem.yaml" || { echo "kattis-legacy: no validation: custom"; return 1; }
  grep -q '^problem_format_version' "$d/problem.yaml" && { echo "kattis-legacy: names a format version"; return 1; }
  [ -z "$(yaml_value "$d/problem.yaml" output)" ] && { echo "kattis-legacy: no output limit"; return 1; }
  [ -e "$d/output_validator" ] && { echo "kattis-legacy: output_validator/ too (Found multiple custom output validators)"; return 1; }
  set -- "$d"/output_validators/*/
  [ $# = 1 ] || { echo "kattis-legacy: $# output validators"; return 1; }
  v="$jf/kattis-legacy"
  cp -rp "$1" "$v"
  [ -z "$(find "$v" -mindepth 1 -type d)" ] || { echo "kattis-legacy: subfolders, which DOMjudge flattens"; return 1; }
  "$v/build" > "$v.log" 2>&1 || { echo "kattis-legacy: build failed"; cat "$v.log"; return 1; }
  judge_fixtures "kattis-legacy ($(basename "$1"), build + run)" run_kattis "$v/run" yes
}
# A 2023-07 package: output_validator/ alone says it (validation: is refused);
# Kattis compiles its .cpp itself, DOMjudge with its own flags.
jf_kattis() {
  local d="$J/kattis"
  case "$(yaml_value "$d/problem.yaml" problem_format_version)" in 2023-07*) ;; *) echo "kattis: not a 2023-07 problem.yaml"; return 1 ;; esac
  grep -q '^validation:' "$d/problem.yaml" && { echo "kattis: validation: key, refused in 2023-07"; return 1; }
  [ -z "$(yaml_value "$d/problem.yaml" output)" ] && { echo "kattis: no output limit"; return 1; }
  [ -e "$d/output_validators" ] && { echo "kattis: output_validators/ too (Found multiple custom output validators)"; return 1; }
  judge_build "$jf/kattis" "$d"/output_validator/*.cpp g++ -g -O2 -std=gnu++23 -static &&
    judge_build "$jf/domjudge" "$d"/output_validator/*.cpp g++ -Wall -O2 -std=gnu++20 &&
    judge_fixtures "kattis (gnu++23 -static)" run_kattis "$jf/kattis" yes &&
    judge_fixtures "domjudge (gnu++20)" run_kattis "$jf/domjudge" yes
}
# A 2025-09 package as BAPCtools loads it: that version alone (any other,
# legacy included, is refused), no validation: key, the one program in
# output_validator/ and each file in input_validators/, built by BAPCtools'
# C++ line and called as it calls them: run IN ANS FEEDBACK_DIR [args] < OUT
# from FEEDBACK_DIR (no trailing /), with case_sensitive
# space_change_sensitive on the .ans files. Then every case of data/
# invalid_input, invalid_output and valid_output to the outcome bt validate
# requires; each NAME.yaml describes its case. DOMjudge builds it as in 2023-07.
bt_build() {  # EXE SOURCE: BAPCtools' C++ line; a source naming bits/stdc++.h is refused
  if grep -q 'bits/stdc++\.h' "$2"; then echo "kattis-2025-09: $2 names bits/stdc++.h (BAPCtools refuses it)"; return 1; fi
  g++ -g -O2 -std=gnu++23 -o "$1" "$2" -Wall -Wfatal-errors > "$1.log" 2>&1 ||
    { echo "build failed: g++ -g -O2 -std=gnu++23 -o $1 $2 -Wall -Wfatal-errors"; head -n 20 "$1.log"; return 1; }
}
bt_output() {  # EXE IN ANS OUT [args]: the status, 43 only with judgemessage.txt
  local exe=$1 in=$2 ans=$3 out=$4 fb s=0; shift 4
  fb=$(mktemp -d "$jf/bt-fb.XXXX")
  (cd "$fb" && "$exe" "$in" "$ans" "$fb" "$@" < "$out" > /dev/null 2>&1) || s=$?
  if [ "$s" = 43 ] && [ ! -s "$fb/judgemessage.txt" ]; then s="43 without judgemessage.txt"; fi
  echo "$s"
}
run_bt() {  # EXE IN OUT: a submission's output, judged as bt run judges it
  case $(bt_output "$1" "$2" "$2" "$3") in 42) echo accepted ;; 43) echo rejected ;; 43*) echo "odd: 43 without judgemessage.txt" ;; *) echo failed ;; esac
}
jf_kattis_2025() {
  local d out="$jf/bt-output" f n=0 bad=0 want got c s v args=()
  local inputs=()
  # BAPCtools passes absolute paths and runs the validator in the feedback folder.
  d=$(cd "$J/kattis-2025-09" && pwd)
  [ "$(yaml_value "$d/problem.yaml" problem_format_version)" = 2025-09 ] || { echo "kattis-2025-09: not a 2025-09 problem.yaml"; return 1; }
  grep -q '^validation:' "$d/problem.yaml" && { echo "kattis-2025-09: validation: key, deprecated in 2025-09"; return 1; }
  [ -z "$(yaml_value "$d/problem.yaml" output)" ] && { echo "kattis-2025-09: no output limit"; return 1; }
  [ -e "$d/output_validators" ] && { echo "kattis-2025-09: output_validators/, which BAPCtools ignores"; return 1; }
  set -- "$d"/output_validator/*
  if [ $# != 1 ] || [ "${1##*.}" != cpp ]; then echo "kattis-2025-09: output_validator/ holds $*, not one .cpp"; return 1; fi
  bt_build "$out" "$1" || return 1
  for f in "$d"/input_validators/*; do
    [ "${f##*.}" = cpp ] || { echo "kattis-2025-09: input_validators/$(basename "$f") is not a .cpp"; return 1; }
    bt_build "$jf/bt-input.$n" "$f" || return 1
    inputs+=("$jf/bt-input.$n"); n=$((n + 1))
  done
  [ ${#inputs[@]} -gt 0 ] || { echo "kattis-2025-09: no input validator"; return 1; }
  judge_fixtures "kattis-2025-09 (bt run)" run_bt "$out" yes || return 1
  judge_build "$jf/bt-domjudge" "$d"/output_validator/*.cpp g++ -Wall -O2 -std=gnu++20 &&
    judge_fixtures "kattis-2025-09 (domjudge, gnu++20)" run_kattis "$jf/bt-domjudge" yes || return 1
  # output_validator_args of data/valid_output/test_group.yaml, a YAML flow list.
  if [ -f "$d/data/valid_output/test_group.yaml" ]; then
    read -r -a args <<< "$(yaml_value "$d/data/valid_output/test_group.yaml" output_validator_args | tr -d '[],')"
  fi
  # Every case: its dir, its name, the files it needs, and what is wanted of each validator.
  while IFS= read -r f; do
    c=${f#"$d/data/"}; c=${c%.in}
    case "$(basename "$c")" in 16_checker-*) ;; *) echo "kattis-2025-09: $c lacks the 16_checker- prefix"; bad=1 ;; esac
    grep -q '^description:[[:space:]]*[^[:space:]]' "$d/data/$c.yaml" 2> /dev/null || { echo "kattis-2025-09: $c has no description in $c.yaml"; bad=1; }
    got=""
    for v in "${inputs[@]}"; do
      s=0; "$v" < "$f" > /dev/null 2>&1 || s=$?; got+=" in=$s"
    done
    case "$c" in
      invalid_input/*) want=$(printf ' in=43%.0s' "${inputs[@]}") ;;
      invalid_output/*|valid_output/*)
        if [ ! -f "$d/data/$c.ans" ] || [ ! -f "$d/data/$c.out" ]; then echo "kattis-2025-09: $c lacks its .ans or .out"; bad=1; continue; fi
        got+=" ans=$(bt_output "$out" "$f" "$d/data/$c.ans" "$d/data/$c.ans" case_sensitive space_change_sensitive)"
        if [ "${c%%/*}" = valid_output ]; then
          got+=" out=$(bt_output "$out" "$f" "$d/data/$c.ans" "$d/data/$c.out" "${args[@]}")"
          want="$(printf ' in=42%.0s' "${inputs[@]}") ans=42 out=42"
        else
          got+=" out=$(bt_output "$out" "$f" "$d/data/$c.ans" "$d/data/$c.out")"
          want="$(printf ' in=42%.0s' "${inputs[@]}") ans=42 out=43"
        fi ;;
    esac
    [ "$got" = "$want" ] || { echo "kattis-2025-09: $c: WRONG:$got, expected$want"; bad=1; }
  done < <(find "$d/data/invalid_input" "$d/data/invalid_output" "$d/data/valid_output" -name '*.in' | sort)
  [ "$bad" = 0 ] || return 1
  echo "kattis-2025-09 (bt validate): $(find "$d/data/invalid_input" -name '*.in' | wc -l) invalid inputs rejected," \
    "$(find "$d/data/invalid_output" -name '*.in' | wc -l) invalid outputs rejected," \
    "$(find "$d/data/valid_output" -name '*.in' | wc -l) valid outputs accepted (args: ${args[*]:-none})"
}
# PC^2's loader (ContestSnakeYAMLLoader) takes the validator from the
# validator: section of problem.yaml alone: validatorProg is found as a path,
# under the problem's output_validators/, or in the CDP's config folder; that
# one file is copied into the execute folder and made executable, and "./"
# and validatorCmd, split at whitespace, run there. The output goes into the
# validator's stdin through a pipe, which the writer closes after writing
# it all; a writer that meets a closed pipe fails the run (Undetermined).
# Then 42 / 43 with judgement.txt ("accepted" in any case, else the name of
# one of PC^2's default judgements); any other status is Undetermined, shown
# to the judges with the validator's stderr.
pc2_section() {  # PROBLEM_YAML KEY: a key's value in the validator: section
  sed -n '/^validator:/,/^[^[:space:]#]/p' "$1" | sed -n "s/^[[:space:]]\{1,\}$2:[[:space:]]*//p" |
    sed 's/[[:space:]]*#.*//; s/^"\(.*\)"$/\1/' | head -n 1
}
run_pc2() {  # EXECUTE_DIR IN OUT: as PC^2 runs the command its loader set up
  local d=$1 fb=17XRSAM.1/ cmd s w judgement
  rm -rf "${d:?}/in" "${d:?}/ans" "${d:?}/$fb"
  cp "$2" "$d/in"; cp "$2" "$d/ans"; mkdir -p "$d/$fb"
  cmd=$(cat "$d/cmd")
  cmd=${cmd//\{:infile\}/in}; cmd=${cmd//\{:ansfile\}/ans}; cmd=${cmd//\{:feedbackdir\}/$fb}
  # Runtime.exec splits the command line at whitespace; the output comes on a pipe.
  # shellcheck disable=SC2086,SC2002
  (cd "$d" && cat "$3" 2> /dev/null | ./$cmd > /dev/null 2> "$d/stderr"; echo "${PIPESTATUS[*]}" > "$d/statuses")
  read -r w s < "$d/statuses"
  [ "$w" = 0 ] || { echo "odd: the writer failed ($w: a closed pipe)"; return; }
  if [ "$s" != 42 ] && [ "$s" != 43 ]; then
    if [ -s "$d/stderr" ]; then echo failed; else echo "odd: Undetermined with nothing for the judges"; fi
    return
  fi
  [ -s "$d/$fb/judgementdetails.txt" ] || { echo "odd: no judgementdetails.txt"; return; }
  # Its lines joined, trimmed.
  judgement=$(tr -d '\r\n' 2> /dev/null < "$d/$fb/judgement.txt" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//')
  case "$s:${judgement,,}" in
    42:accepted) echo accepted ;;
    "43:no - wrong answer") echo rejected ;;
    *) echo "odd: $s with judgement '$judgement' (PC^2 records its third judgement)" ;;
  esac
}
jf_pc2() {
  local cdp="$jf/pc2-cdp" p y prog cmd file exe="$jf/pc2-execute" long got
  p="$cdp/palindrome"; y="$p/problem.yaml"
  mkdir -p "$p" "$exe"
  cp -r "$J/pc2/." "$p/"
  [ "$(pc2_section "$y" use-custom-validator)" = true ] || { echo "pc2: no use-custom-validator: true"; return 1; }
  case "$(pc2_section "$y" use-clics-custom-validator-interface)" in ""|true) ;; *) echo "pc2: not the CLICS interface"; return 1 ;; esac
  prog=$(pc2_section "$y" validatorProg); cmd=$(pc2_section "$y" validatorCmd)
  if [ -z "$prog" ] || [ -z "$cmd" ]; then echo "pc2: validatorProg '$prog', validatorCmd '$cmd'"; return 1; fi
  for file in "$prog" "$p/output_validators/$prog" "$cdp/$prog"; do [ -f "$file" ] && break; done
  [ -f "$file" ] || { echo "pc2: validatorProg '$prog' is not in the folder"; return 1; }
  # PC^2 keeps the file's bytes, not its mode: copied, then marked executable.
  cat "$file" > "$exe/$(basename "$file")"; chmod +x "$exe/$(basename "$file")"
  printf '%s\n' "${cmd//\{:validator\}/$(basename "$file")}" > "$exe/cmd"
  judge_fixtures "pc2 ($(basename "$file"), $cmd)" run_pc2 "$exe" yes || return 1
  # Answers that go on past the verdict, longer than a pipe holds.
  long="$jf/pc2-long"
  head -c 70000 /dev/zero | tr '\0' x > "$long.70000"
  { printf acrerca; head -c 200000 /dev/zero | tr '\0' z; } > "$long.token"
  got="70,000 bytes=$(run_pc2 "$exe" "$jf/in" "$long.70000") long token=$(run_pc2 "$exe" "$jf/in" "$long.token")"
  [ "$got" = "70,000 bytes=rejected long token=accepted" ] || { echo "pc2: WRONG: $got"; return 1; }
  echo "pc2, answers past a pipe's size: $got, no closed pipe"
}
# The CLICS input validators, compiled as Kattis compiles them.
jf_input_validator() {
  local label=$1 src exe
  src=$(find "$J/$1" -maxdepth 1 -name '*.cpp' | head -n 1)
  [ -n "$src" ] || { echo "$label: no .cpp"; return 1; }
  exe="$jf/${label//\//-}"
  judge_build "$exe" "$src" g++ -g -O2 -std=gnu++23 -static || return 1
  local ok broken
  ok=$(run_validator 42 "$jf/in" "$exe"); broken=$(run_validator 43 "$jf/broken" "$exe")
  if [ "$ok" != 42 ] || [ "$broken" != 43 ]; then echo "$label: WRONG: example $ok, broken test $broken"; return 1; fi
  echo "$label: 42 on the example, 43 on a broken test"
}
# Polygon builds check.cpp and validator.cpp on Windows with MinGW.
jf_polygon() {
  judge_build "$jf/check.exe" "$J/polygon/check.cpp" x86_64-w64-mingw32-g++-posix -O2 -std=c++17 -static || return 1
  local got line="" want=(accepted rejected failed) i=0 f s said bad=0
  local in out
  for f in good bad broken; do
    s=0 in=$jf/in out=$jf/$f
    [ "$f" = broken ] && in=$jf/broken out=$jf/good
    said=$("$wine" "$jf/check.exe" "$in" "$out" "$in" 2>&1 > /dev/null | head -n 1) || s=$?
    case "$said" in "ok "*) got=accepted ;; "wrong answer "*) got=rejected ;; "FAIL "*) got=failed ;; *) got="odd: $said" ;; esac
    line+=" $f=$got"; [ "$got" = "${want[$i]}" ] || bad=1; i=$((i + 1))
  done
  if [ "$bad" != 0 ]; then echo "polygon/check.cpp: WRONG:$line"; return 1; fi
  echo "polygon/check.cpp (MinGW, Wine):$line"
}
jf_polygon_validator() {
  judge_build "$jf/validator.exe" "$J/polygon/validator.cpp" x86_64-w64-mingw32-g++-posix -O2 -std=c++17 -static || return 1
  local ok broken
  ok=$(run_validator 0 "$jf/in" "$wine" "$jf/validator.exe"); broken=$(run_validator 3 "$jf/broken" "$wine" "$jf/validator.exe")
  if [ "$ok" != 0 ] || [ "$broken" != 3 ]; then echo "polygon/validator.cpp: WRONG: example $ok, broken test $broken"; return 1; fi
  echo "polygon/validator.cpp (MinGW, Wine): 0 on the example, 3 on a broken test"
}

# BOCA: the problem package as its autojudge takes it. Unpacked whole, files
# mode 0644 and no symlinks, every tests/ script is run once in tests/ (made
# executable, through sh, output to tests/stdout and tests/stderr) and a
# failing one gives the run up. Then each run gets a fresh folder holding
# only compare/EXT, input/* and output/*, and team/NAME for the team's
# output, and compare/EXT is run through sh in that folder as
# autojudging.php runs it; the exit code is the verdict (4 YES, 5, 6; any
# other a runtime error), the last line of compout, trimmed and cut to 200
# characters, the judges' text, its earlier lines the run's stderr.
boca_exts=(c cc cpp java kt py2 py3)
boca_name="t 1;\$(x) 'q\"*"  # a test's name: data, never a command
esc_arg() { printf "'%s'" "${1//\'/\'\\\'\'}"; }  # PHP's escapeshellarg
# Copies the files at FROM into the folder TO as an unzip would: mode 0644.
boca_unzip() {
  mkdir -p "$2"
  cp -rL "$1/." "$2/"
  find "$2" -type f -exec chmod 0644 {} +
}
# BOCA's problem template (doc/problemexamples/problemtemplate/ in BOCA's
# sources): the files of the folders a package keeps of it, and of the
# compare/ ours go over, as stand-ins. Its compile/ has pas, which its
# run/ and limits/ have not; a limits/EXT prints the template's limits.
boca_template() {
  local dir=$1 ext
  mkdir -p "$dir/description" "$dir/compile" "$dir/run" "$dir/limits" "$dir/compare" "$dir/tests"
  printf 'basename=palindrome\nfullname=Palindrome\ndescfile=desc.txt\n' > "$dir/description/problem.info"
  echo statement > "$dir/description/desc.txt"
  for ext in "${boca_exts[@]}" pas; do printf '#!/bin/sh\nexit 0\n' > "$dir/compile/$ext"; done
  for ext in "${boca_exts[@]}"; do
    printf '#!/bin/sh\nexit 0\n' > "$dir/run/$ext"; printf '#!/bin/sh\nexit 0\n' > "$dir/compare/$ext"
    printf '#!/bin/sh\necho 1\necho 1\necho 1024\necho 1024\n' > "$dir/limits/$ext"
  done
  for ext in c cpp kt py2 py3; do printf '#!/bin/sh\nexit 0\n' > "$dir/tests/$ext"; done
}
# A package in DIR made from the template as the README says: the BOCA
# folder's compare/ over the template's and its tests/ beside the
# template's, and the example as two tests, one of them a .link.
boca_package() {
  local dir=$1
  boca_template "$dir"
  boca_unzip "$J/boca/compare" "$dir/compare"
  boca_unzip "$J/boca/tests" "$dir/tests"
  mkdir -p "$dir/input" "$dir/output"
  cp "$jf/in" "$dir/input/$boca_name"; cp "$jf/good" "$dir/output/$boca_name"
  printf '  %s\n' "$jf/in" > "$dir/input/linked.link"; cp "$jf/good" "$dir/output/linked"
  find "$dir" -type f -exec chmod 0644 {} +
}
# Runs the tests/ scripts of the package in DIR as the autojudge does;
# prints "passed" and the languages tests/compare left alone, or "refused"
# and its first fault.
boca_tests() {
  local dir=$1 f s=0 before after said=
  before=$(cd "$dir" && find . | sort)
  for f in "$dir"/tests/*; do
    chmod 0700 "$f"
    # Quoted, where BOCA's escapeshellcmd() would leave a blank in the path.
    (cd "$dir/tests" && sh -c "$(printf %q "$f") >stdout 2>stderr") || s=$?
    [ "${f##*/}" = compare ] && said=$(cat "$dir/tests/stdout")
    [ "$s" = 0 ] || break
  done
  after=$(cd "$dir" && find . | grep -v -x -e ./tests/stdout -e ./tests/stderr | sort)
  if [ "$after" != "$before" ]; then echo "odd: files left behind"
  elif [ "$s" = 0 ]; then echo "passed; $(grep '^not checked: ' <<< "$said" | paste -s -d ';')"
  else echo "refused: $(grep -v -m 1 '^not checked: ' <<< "$said")"; fi
}
run_boca() {  # EXT IN OUT: one run of compare/EXT in its own folder
  local ext=$1 dir s=0 before last
  dir=$(mktemp -d "$jf/boca-run.XXXX")
  mkdir "$dir/compare" "$dir/input" "$dir/output" "$dir/team"
  cp "$J/boca/compare/$ext" "$dir/compare/"; cp "$2" "$dir/input/$boca_name"; cp "$jf/good" "$dir/output/$boca_name"
  chmod 0644 "$dir/compare/$ext" "$dir/input/$boca_name" "$dir/output/$boca_name"
  chmod 0700 "$dir/output" "$dir/compare" "$dir/compare/$ext"
  cp "$3" "$dir/team/$boca_name"
  before=$(cd "$dir" && find . | sort)
  (cd "$dir" && sh -c "$dir/compare/$ext $(esc_arg "$dir/team/$boca_name") $(esc_arg "$dir/output/$boca_name") $(esc_arg "$dir/input/$boca_name") >compout 2>&1") || s=$?
  last=$(tail -n 1 "$dir/compout" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//' | cut -b 1-200)
  if [ "$(cd "$dir" && find . | grep -v -x ./compout | sort)" != "$before" ]; then echo "odd: files left behind"; return; fi
  case $s in
    4) [ -n "$last" ] && echo accepted || echo "odd: YES without a text" ;;
    6) [ -n "$last" ] && echo rejected || echo "odd: wrong answer without a text" ;;
    5) echo "odd: presentation error" ;;
    # BOCA keeps only the earlier lines then.
    *) if sed '$d' "$dir/compout" | grep -q '^judge error: '; then echo failed; else echo "odd: $s, no reason before the last line"; fi ;;
  esac
}
jf_boca() {
  local p="$jf/boca-packages" ext got want
  for ext in "${boca_exts[@]}"; do
    [ -f "$J/boca/compare/$ext" ] || { echo "boca: no compare/$ext"; return 1; }
  done
  # A sound package passes, from a folder whose path is no safe word either.
  boca_package "$p/sound"
  boca_package "$p/path; \$(x) 'q\""
  boca_package "$p/broken test"; cp "$jf/broken" "$p/broken test/input/zz"; cp "$jf/good" "$p/broken test/output/zz"
  boca_package "$p/no output"; cp "$jf/in" "$p/no output/input/zz"
  boca_package "$p/no compare"; : > "$p/no compare/run/pas"; : > "$p/no compare/limits/pas"
  local pas="not checked: compile/pas, no run/pas, no limits/pas: BOCA can't run pas in this package"
  for want in "sound:passed; $pas" "path; \$(x) 'q\":passed; $pas" \
              "broken test:refused: input/zz, compare/c: status 43: judge error: *" \
              "no output:refused: input/zz: no output/zz*" "no compare:refused: no compare/pas for compile/pas, run/pas and limits/pas*"; do
    got=$(boca_tests "$p/${want%%:*}")
    # shellcheck disable=SC2053  # want's tail is a pattern
    [[ $got == ${want#*:} ]] || { echo "boca: tests/ on the package '${want%%:*}': $got"; return 1; }
  done
  echo "boca: tests/ passes the package made from the template and refuses a broken test, a test without output, a language BOCA runs without compare"
  for ext in "${boca_exts[@]}"; do
    judge_fixtures "boca (compare/$ext, as autojudging.php runs it)" run_boca "$ext" yes || return 1
  done
}

jf_check qduoj 16_checker jf_qduoj
jf_check hydro/qduoj 16_checker jf_hydro qduoj
jf_check hydro/testlib 16_checker_testlib jf_hydro testlib
jf_check hydro/kattis 16_checker_kattis jf_hydro kattis
jf_check hydro/testlib-secret-tests 16_checker_testlib_contestant jf_hydro testlib-secret-tests
jf_check hydro/kattis-secret-tests 16_checker_kattis_contestant jf_hydro kattis-secret-tests
jf_check loj 16_checker jf_loj loj
jf_check loj/domjudge 16_checker_kattis jf_loj loj/domjudge
jf_check loj/domjudge-secret-tests 16_checker_kattis_contestant jf_loj loj/domjudge-secret-tests
jf_check dmoj 16_checker_dmoj jf_dmoj
jf_check ejudge 16_checker_testlib jf_ejudge ejudge testlib
jf_check ejudge/secret-tests 16_checker_testlib_contestant jf_ejudge ejudge/secret-tests testlib
jf_check ejudge/silent 16_checker jf_ejudge ejudge/silent silent
jf_check "ejudge, verdict table" 16_checker_testlib_contestant jf_ejudge_table
jf_check uoj 16_checker_testlib jf_uoj uoj uoj
jf_check uoj/secret-tests 16_checker_testlib_contestant jf_uoj uoj/secret-tests uoj-secret
jf_check syzoj 16_checker_syzoj jf_syzoj syzoj
jf_check syzoj/secret-tests 16_checker_syzoj_contestant jf_syzoj syzoj/secret-tests
jf_check hustoj 16_checker_hustoj jf_hustoj
jf_check lemon 16_checker_lemon jf_lemon
jf_check cms 16_checker_cms jf_cms
jf_check kattis-legacy 16_checker_kattis jf_kattis_legacy
jf_check kattis 16_checker_kattis jf_kattis
jf_check kattis-2025-09 16_checker_kattis jf_kattis_2025
jf_check pc2 16_checker_pc2 jf_pc2
jf_check kattis-legacy/input_validators/palindrome 16_validator_kattis jf_input_validator kattis-legacy/input_validators/palindrome
jf_check kattis/input_validators 16_validator_kattis jf_input_validator kattis/input_validators
jf_check polygon 16_checker_testlib jf_polygon
jf_check polygon/validator.cpp 16_validator jf_polygon_validator
jf_check boca 16_checker_boca jf_boca
jf_check hoj 16_checker_testlib jf_hoj hoj
jf_check hoj/secret-tests 16_checker_testlib_contestant jf_hoj hoj/secret-tests
jf_check "hoj, verdict table" 16_checker_testlib_contestant jf_hoj_table
jf_check judgels 16_checker_judgels jf_judgels
jf_check tioj 16_checker_tioj jf_room tioj
jf_check vijos 16_checker_vijos jf_room vijos
jf_collect

if [ -z "$judges_only" ]; then
echo "== the stdio build: whole test suite"
cmake -S . -B build-stdio -DCHECKER_STDIO=ON -DBUILD_TESTING=ON > /dev/null
cmake --build build-stdio -j "$jobs" > "$work/stdio-build.log" 2>&1 || { cat "$work/stdio-build.log"; exit 1; }
if ctest --test-dir build-stdio -j "$jobs" > "$work/stdio.log" 2>&1; then
  tail -n 3 "$work/stdio.log"
else
  ctest --test-dir build-stdio --rerun-failed --output-on-failure 2>&1 | tail -n 40 || true
  failures+=("stdio build tests")
fi
fi  # judges_only

if [ ${#failures[@]} -gt 0 ]; then
  echo "portable: FAILED: ${failures[*]}"
  exit 1
fi
echo "portable: all passed"
