# SPDX-License-Identifier: MIT
"""Polygon: check.cpp and validator.cpp uploaded as the problem's checker
and validator, which Polygon builds on Windows with MinGW (g++ -O2
-std=c++17 -static). The checker is run `check input output answer` and
read as testlib's: the first line of stderr, "ok ", "wrong answer " or
"FAIL "; the validator reads the test on stdin, exit 0 valid, 3 not.
Both run here as Windows programs under Wine."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

MINGW = "x86_64-w64-mingw32-g++-posix"


def again_once(c, what, run, good):
    """Under load Wine now and then loses a program's output: a run whose
    outcome is not good runs once more, alone, and the line says so. A
    fault in the folder fails both runs."""
    first = run()
    if good(first):
        return first
    second = run()
    c.seen.append(f"{what}: Wine's first run gave {first}, the second {second}")
    return second


def body(c):
    check, validator = c.file("check.cpp"), c.file("validator.cpp")
    (mingw,) = c.need("Polygon's build", MINGW)
    wine = c.wine()
    built = {}
    for source in (check, validator):
        exe = c.work / (source.stem + ".exe")
        c.build(f"{source.name} (MinGW)", [mingw, "-O2", "-std=c++17", "-static", "-o", str(exe), str(source)])
        built[source.stem] = exe
    checker = jc.testlib_runner(built["check"], wrapper=wine)

    def judged(test, output):
        return again_once(c, "check.cpp", lambda: checker(test, output), lambda got: not got.startswith("odd"))
    c.fixtures("check.cpp (MinGW, Wine)", judged)

    def validate(test):
        return jc.run([*wine, built["validator"]], stdin=test, timeout=120)[0]
    sound = again_once(c, "validator.cpp, sound test", lambda: validate(c.input), lambda got: got == 0)
    broken = again_once(c, "validator.cpp, broken test", lambda: validate(c.broken), lambda got: got == 3)
    if (sound, broken) != (0, 3):
        raise jc.Fault(f"validator.cpp: {sound} on the sound test, {broken} on a broken one, not 0 and 3")
    c.seen.append("validator.cpp (MinGW, Wine): 0 on the sound test, 3 on a broken one")


jc.Check("polygon").finish(body)
