# SPDX-License-Identifier: MIT
"""UOJ: chk.cpp in the problem's data, built as g++ -O2 -std=gnu++14 and
called as a testlib checker, `chk input output answer`; UOJ reads the
first line of its stderr: "ok ", "wrong answer " or "FAIL "."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def body(c):
    for folder in ("", "secret-tests/"):
        source = c.file(folder + "chk.cpp")
        exe = c.work / ("chk-" + (folder.strip("/") or "main"))
        c.build(folder + "chk.cpp", ["g++", "-O2", "-std=gnu++14", "-o", str(exe), str(source)])
        c.fixtures(f"{folder}chk.cpp (gnu++14 -O2)", jc.testlib_runner(exe))


jc.Check("uoj").finish(body)
