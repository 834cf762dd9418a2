#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release as a contest director gets it: the zip built in two clones at
# different paths, at different times and under different umasks must be the
# same bytes; unpacked, it must hold what it says, pass its own SHA256SUMS,
# and its judges/ must be what the build lays out and pass the judge-folder
# checks, each folder as its judge takes it.
# Run from the repository root once build/ (or CHECKER_BUILD_DIR) is
# configured with -DBUILD_TESTING=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${CHECKER_BUILD_DIR:-build}
jobs=${CHECKER_JOBS:-$(nproc)}
version=$(sed -n 's/^project(16_checker VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
name=16_checker-$version

# Every source file of the project says its licence in its first lines (a
# script's after its #! line), so that a file copied alone still says it.
unlicensed=$(git ls-files src tests bench fuzz/'*.cpp' fuzz/'*.h' cmake ':!*.txt.in' .ci CMakeLists.txt 'judges/*.yaml' 'judges/*.yml' |
  while read -r f; do head -n 2 "$f" | grep 'SPDX-License-Identifier: MIT' > /dev/null || echo "$f"; done)
if [ -n "$unlicensed" ]; then
  echo "release: no SPDX-License-Identifier line at the head of: $unlicensed"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CLONE_DIR UMASK: a fresh clone of this commit built as the README says.
release_in() {
  git clone -q "$PWD" "$1"
  (umask "$2" && cd "$1" && cmake -S . -B build -DBUILD_TESTING=OFF > "$1.log" 2>&1 &&
    cmake --build build -j "$jobs" --target release >> "$1.log" 2>&1) || { cat "$1.log"; return 1; }
}
echo "== release: $name.zip in two clones"
release_in "$work/a/16_checker" 022
sleep 2  # another second on every clock the build might read
release_in "$work/other/path/x" 077
a="$work/a/16_checker/build/release/$name.zip"
b="$work/other/path/x/build/release/$name.zip"
if ! cmp -s "$a" "$b"; then
  echo "release: the two builds differ"
  diff <(unzip -v "$a") <(unzip -v "$b") | head -n 20 || true
  exit 1
fi
echo "release: both builds are $(sha256sum "$a" | cut -c1-16)..., $(stat -c %s "$a") bytes"

mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$a")
root="$work/unpacked/$name"
failures=()
[ "$(ls "$work/unpacked")" = "$name" ] || failures+=("the zip holds more than $name/")
listing=$(cd "$root" && ls)
[ "$listing" = "$(printf '%s\n' BUILDINFO CHANGELOG.md LICENSE README.txt SHA256SUMS bin judges single)" ] ||
  failures+=("top level: $listing")
(cd "$root" && sha256sum -c --quiet SHA256SUMS) || failures+=("SHA256SUMS")
# SHA256SUMS names every file but itself.
listed=$(cut -c67- "$root/SHA256SUMS")
present=$(cd "$root" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort)
[ "$listed" = "$present" ] || failures+=("SHA256SUMS does not list exactly the other files")
grep -q '^MIT License' "$root/LICENSE" || failures+=("LICENSE is not MIT")
grep -m1 '^## \[' "$root/CHANGELOG.md" | grep -qF "[$version]" || failures+=("CHANGELOG.md's top entry is not $version")
grep -q "^source commit: $(git rev-parse HEAD)\$" "$root/BUILDINFO" || failures+=("BUILDINFO names another commit")
# Every program in bin/ and single/: static x86-64, named with its version
# (grep reads to the end: an early exit would be a closed pipe under pipefail).
read -r -a programs < "$build/single/programs.txt"
for p in "${programs[@]}"; do
  exe="$root/bin/$p"
  if [ ! -x "$exe" ]; then failures+=("bin/$p missing"); continue; fi
  readelf -h "$exe" | grep > /dev/null 'Machine: *Advanced Micro Devices X86-64' || failures+=("bin/$p is not x86-64")
  if readelf -l "$exe" | grep INTERP > /dev/null; then failures+=("bin/$p is not static"); fi
  strings "$exe" | grep -x "$p $version" > /dev/null || failures+=("bin/$p does not hold '$p $version'")
  head -n 1 "$root/single/$p.cpp" | grep -qx "// $p $version, by the 16_checker authors. SPDX-License-Identifier: MIT" ||
    failures+=("single/$p.cpp's first line")
done
[ "$(ls "$root/bin" | wc -l)" = "${#programs[@]}" ] || failures+=("bin/ holds other files")
[ "$(ls "$root/single" | wc -l)" = "${#programs[@]}" ] || failures+=("single/ holds other files")
# judges/: what this build lays out, byte for byte, and modes as the source has them.
cmake --build "$build" -j "$jobs" --target judge_folders > /dev/null
diff -r "$build/judges" "$root/judges" > "$work/judges.diff" || { head -n 20 "$work/judges.diff"; failures+=("judges/ differs from the build's"); }
bad_modes=$(cd "$root" && find . \( -type f ! -perm 644 ! -perm 755 \) -o \( -type d ! -perm 755 \))
[ -z "$bad_modes" ] || failures+=("modes other than 644/755: $bad_modes")

if [ ${#failures[@]} -gt 0 ]; then
  printf 'release: %s\n' "${failures[@]}"
  exit 1
fi
echo "release: contents, SHA256SUMS, versions and judges/ as built"
echo "== the release's judges/, as each judge takes it"
# Each room's loader check on the unpacked folder, CHECKER_JOBS at a time;
# each prints its one line, the failures are named after them all.
cmake --build "$build" -j "$jobs" --target checker_tests > /dev/null
export root build work
# shellcheck disable=SC2016  # $1 is the inner shell's
printf '%s\n' judges/*/check.py | xargs -P "$jobs" -n 1 bash -c \
  'python3 "$1" "$root/judges" --tests "$build/tests/checker_tests" > "$work/${1//\//-}.log" 2>&1 ||
   echo "$1" > "$work/${1//\//-}.failed"' _
for check in judges/*/check.py; do
  cat "$work/${check//\//-}.log"
  [ ! -e "$work/${check//\//-}.failed" ] || failures+=("$check")
done
if [ ${#failures[@]} -gt 0 ]; then
  printf 'release: judges/ fails %s\n' "${failures[@]}"
  exit 1
fi
echo "release: every judge's check passes on the release's judges/"
