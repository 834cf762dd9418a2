# SPDX-License-Identifier: MIT
"""HUSTOJ: spj.cc in the problem's data folder, built by judge_client as
plain g++ (the compiler's default standard; gnu++14 on its usual systems)
and called `spj in std.out user.out`: exit 0 accepted, 1 wrong answer; a
broken test is a wrong answer whose stderr opens with "judge error: "."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def run_hustoj(exe):
    def judged(test, output):
        status, _, err = jc.run([exe, test, test, output])
        if status == 0:
            return jc.ACCEPTED
        if status == 1:
            return jc.FAILED if err.startswith(b"judge error: ") else jc.REJECTED
        return f"odd: {status}"
    return judged


def body(c):
    source = c.file("spj.cc")
    for label, flags in (("g++ default", []), ("gnu++14, its systems' default", ["-std=gnu++14"])):
        exe = c.work / ("spj" + "".join(flags))
        c.build("spj.cc", ["g++", *flags, "-o", str(exe), str(source)])
        c.fixtures(f"spj.cc ({label})", run_hustoj(exe))


jc.Check("hustoj").finish(body)
