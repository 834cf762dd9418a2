# SPDX-License-Identifier: MIT
"""CMS: check/checker, the task's comparator (output_eval), run as
`checker input correct_output user_output`: the score on stdout (1.0 or
0.0), the message on stderr; a non-zero exit is an evaluation failure."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def run_cms(exe):
    def judged(test, output):
        status, out, _ = jc.run([exe, test, test, output])
        if status != 0:
            return jc.FAILED
        score = out.decode(errors="replace").strip()
        return {"1.0": jc.ACCEPTED, "0.0": jc.REJECTED}.get(score, f"odd: {score}")
    return judged


def body(c):
    c.file("checker.cpp")
    exe = c.file("check/checker")
    c.fixtures("check/checker", run_cms(exe))


jc.Check("cms").finish(body)
