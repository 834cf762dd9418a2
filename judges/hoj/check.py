# SPDX-License-Identifier: MIT
"""HOJ: the special judge pasted in the problem form as SPJ-C++, saved as
spj.cpp and built alone with HOJ's own command (g++ -DONLINE_JUDGE -O2 -w
-fmax-errors=3 -std=c++14 spj.cpp -lm -o spj), then run `spj IN
USER_OUTPUT ANS` in its folder with an empty stdin. Exit 0 is accepted;
HOJ's own codes 99-103 stand for themselves; any other exit is read from
the first 1,024 characters of stderr by prefix (parseTestLibErr): "ok "
accepted, "wrong answer " and "wrong output format " wrong answer,
"partially correct " and "points " partly right, "FAIL " or anything else
System Error."""

import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def hoj_build(c, folder):
    d = c.scratch("hoj-" + (folder.strip("/") or "main"))
    shutil.copy(c.file(folder + "spj.cpp"), d / "spj.cpp")
    c.build(f"HOJ's build of {folder}spj.cpp",
            ["g++", "-DONLINE_JUDGE", "-O2", "-w", "-fmax-errors=3", "-std=c++14", "spj.cpp", "-lm", "-o", "spj"],
            cwd=d)
    needed = jc.needed_libraries(d / "spj")
    if needed:
        raise jc.Fault(f"{folder}spj.cpp: HOJ's build needs {' '.join(needed)}")
    return d / "spj"


def run_hoj(c, exe):
    def judged(test, output):
        d = c.scratch("hoj-run")
        shutil.copy(test, d / "1000_input")
        shutil.copy(output, d / "1000_user_output")
        shutil.copy(test, d / "1000_output")
        status, _, err = jc.run([exe, d / "1000_input", d / "1000_user_output", d / "1000_output"], cwd=d)
        if status == 0:
            return jc.ACCEPTED
        if 99 <= status <= 103:
            return f"odd: HOJ's own code {status}"
        said = err.decode(errors="replace")[:1024]
        for openings, got in ((("ok ",), jc.ACCEPTED), (("wrong answer ", "wrong output format "), jc.REJECTED),
                              (("partially correct ", "points "), f"odd: partly right ({status})"),
                              (("FAIL ",), jc.FAILED)):
            if said.startswith(openings):
                return got
        if not said:
            return f"odd: System Error with no message ({status})"
        return f"odd: System Error without a FAIL line ({status}): {said}"
    return judged


def body(c):
    builds = {}
    for folder, program in (("", "16_checker_testlib"), ("secret-tests/", "16_checker_testlib_contestant")):
        builds[program] = hoj_build(c, folder)
        c.fixtures(f"{folder}spj.cpp (SPJ-C++, -std=c++14, libc alone)", run_hoj(c, builds[program]))
    # The whole verdict table and the output faults through both HOJ builds.
    c.table("HOJ's builds", "protocol/hoj.*:faults/output.*/testlib", builds)


jc.Check("hoj").finish(body)
