# SPDX-License-Identifier: MIT
"""UOJ: chk.cpp in the problem's data, built as g++ -O2 -std=gnu++14 and
called as a testlib checker, `chk input output answer`; UOJ reads the
first line of its stderr: "ok ", "wrong answer " or "FAIL ".

A hackable problem's val.cpp (uoj-data-lib.php, uoj_judger.h run_validator)
is built g++ -o val val.cpp -lm -O2 -DONLINE_JUDGE when the data is synced
and run on a hack's input (and on every test with
validate_input_before_test on) on stdin; any status but 0 is "Invalid
Input"."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import input_tests  # noqa: E402
import judge_check as jc  # noqa: E402


def validator(c, room):
    source = room / "val.cpp"
    if not source.is_file():
        raise jc.Fault("uoj: no val.cpp, which a hackable problem's data must hold")
    exe = c.work / "uoj-val"
    c.build("uoj val.cpp", ["g++", "-o", str(exe), str(source), "-lm", "-O2", "-DONLINE_JUDGE"])
    input_tests.hold(c, "uoj val", lambda test: jc.run([exe], stdin=test)[0] == 0)


def body(c):
    for folder in ("", "secret-tests/"):
        source = c.file(folder + "chk.cpp")
        exe = c.work / ("chk-" + (folder.strip("/") or "main"))
        c.build(folder + "chk.cpp", ["g++", "-O2", "-std=gnu++14", "-o", str(exe), str(source)])
        c.fixtures(f"{folder}chk.cpp (gnu++14 -O2)", jc.testlib_runner(exe))
    validator(c, c.folder)


jc.Check("uoj").finish(body)
