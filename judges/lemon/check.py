# SPDX-License-Identifier: MIT
"""Lemon: spj.cpp built as g++ -O2 -std=c++17 and called `spj in out ans
score score_file message_file`: the score file holds the score given (the
full 10, or 0), the exit status 0; any other exit is a run-time error."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def run_lemon(c, exe):
    def judged(test, output):
        d = c.scratch("lemon")
        status, _, _ = jc.run([exe, test, output, test, 10, d / "score", d / "message"])
        if status != 0:
            return jc.FAILED
        score = (d / "score").read_text(errors="replace").strip() if (d / "score").exists() else ""
        return {"10": jc.ACCEPTED, "0": jc.REJECTED}.get(score, f"odd: score '{score}'")
    return judged


def body(c):
    source = c.file("spj.cpp")
    exe = c.work / "spj"
    c.build("spj.cpp", ["g++", "-O2", "-std=c++17", "-o", str(exe), str(source)])
    c.fixtures("spj.cpp (c++17 -O2)", run_lemon(c, exe))


jc.Check("lemon").finish(body)
