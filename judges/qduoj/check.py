# SPDX-License-Identifier: MIT
"""QDUOJ: spj.cpp pasted into the special judge code field, built by the
JudgeServer as g++ -DONLINE_JUDGE -O2 -w -std=c++20 spj.cpp -lm, and called
`spj in user_out`: exit 0 accepted, 1 wrong answer, anything else a System
Error. No message is read, so a broken test is judged by the rules."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def run_qduoj(exe):
    def judged(test, output):
        status, _, _ = jc.run([exe, test, output], stdin=test)
        return {0: jc.ACCEPTED, 1: jc.REJECTED}.get(status, f"failed({status})")
    return judged


def body(c):
    source = c.file("spj.cpp")
    exe = c.work / "spj"
    c.build("spj.cpp", ["g++", "-DONLINE_JUDGE", "-O2", "-w", "-std=c++20", str(source), "-lm", "-o", str(exe)])
    c.fixtures("spj (C++20 -O2)", run_qduoj(exe), broken=False)
    c.table("spj as QDUOJ builds it", "rules/verdict.*", {"16_checker": exe})


jc.Check("qduoj").finish(body)
