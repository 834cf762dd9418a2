# SPDX-License-Identifier: MIT
"""TPS: checker/checker.cpp and validator/validator.cpp over a task made from
TPS's template. Each is built as the template's Makefile builds it (g++
-std=gnu++1y -Wall -Wextra -O2 -static X.cpp -o X.exe). The checker is
called `checker.exe INPUT JUDGE_ANSWER SOL_STDOUT` and read as
checker_result.sh reads it (score stdout's line 1, verdict stderr's line 1,
reason line 2; a non-zero exit a judge failure), held to invoke.py's
"Correct with score 1". Then as `tps export CMS` and CMS's TPS loader take
it: checker/*.cpp and *.h copied, checker.cpp built g++ -x c++ -std=gnu++20
-O2 -static, its output read as trusted.py reads it. The validator runs
with the test on stdin, 0 valid, any other status a failed test."""

import pathlib
import re
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import input_tests  # noqa: E402
import judge_check as jc  # noqa: E402

TEMPLATE_FLAGS = ["-std=gnu++1y", "-Wall", "-Wextra", "-O2", "-static"]

# checker_result.sh's case: the verdicts it maps, any other text kept as it is.
TPS_VERDICTS = {"Correct": "Correct", "Accepted": "Correct", "Output is correct": "Correct",
                "Partially Correct": "Partially Correct", "Output is partially correct": "Partially Correct",
                "Wrong Answer": "Wrong Answer", "Output isn't correct": "Wrong Answer",
                "Output is not correct": "Wrong Answer"}


def line(data, n):
    """Line n (from 1) as sed -n Np gives it, without its newline; "" past the end."""
    lines = data.decode(errors="replace").split("\n")
    return lines[n - 1] if n <= len(lines) else ""


def tps_runner(c, exe):
    answer = c.write("judge_answer", b"zz\n")  # never read: a read would judge this

    def judged(test, output):
        status, out, err = jc.run([exe, test, answer, output])
        if status != 0:
            return jc.FAILED  # "Judge Failure", checker exited with code N
        score, said = line(out, 1), line(err, 1)
        verdict = TPS_VERDICTS.get(said, said)
        if not line(err, 2):
            return f"no reason on stderr line 2: {err!r}"
        if verdict == "Correct" and float(score) == 1:
            return jc.ACCEPTED
        if verdict == "Wrong Answer" and float(score) == 0:
            return jc.REJECTED
        return f"verdict {verdict!r} with score {score!r}"
    return judged


# trusted.py's _sanitize_message: a line holding one of these fails the evaluation.
CMS_REFUSED = re.compile("[\x00-\x08\x0a-\x1f\x7f-\xbf]")


def cms_runner(c, exe):
    answer = c.write("correct_output.txt", b"zz\n")

    def judged(test, output):
        status, out, err = jc.run([exe, test, answer, output])
        if status != 0:
            return jc.FAILED
        lines = err.decode().split("\n")
        text = lines[0].strip()
        admin = [x.strip()[len("ADMIN_MESSAGE:"):].strip() for x in lines[1:]
                 if x.strip().startswith("ADMIN_MESSAGE:")]
        for x in [text] + admin:
            if CMS_REFUSED.search(x):
                return f"CMS refuses the line {x!r}"
        if len(admin) != 1 or not admin[0]:
            return f"{len(admin)} ADMIN_MESSAGE lines: {err!r}"
        outcome = float(out.decode().split("\n")[0].strip())
        if (outcome, text) == (1.0, "Output is correct"):
            return jc.ACCEPTED
        if (outcome, text) == (0.0, "Output isn't correct"):
            return jc.REJECTED
        return f"outcome {outcome} with the contestant's text {text!r}"
    return judged


def sources(folder):
    return sorted(p.name for p in folder.iterdir() if p.suffix in (".cpp", ".h"))


def body(c):
    c.file("checker/checker.cpp")
    c.file("validator/validator.cpp")
    # The Makefiles build every .cpp there, and the export copies every .cpp and .h.
    for part, want in (("checker", ["checker.cpp"]), ("validator", ["validator.cpp"])):
        if sources(c.folder / part) != want:
            raise jc.Fault(f"{part}/ holds {sources(c.folder / part)}, not {want}")

    task = c.work / "task"
    shutil.copytree(c.folder, task)
    checker_dir, validator_dir = task / "checker", task / "validator"
    c.build("checker.cpp (gnu++1y)", ["g++", *TEMPLATE_FLAGS, "checker.cpp", "-o", "checker.exe"], cwd=checker_dir)
    c.build("validator.cpp (gnu++1y)", ["g++", *TEMPLATE_FLAGS, "validator.cpp", "-o", "validator.exe"],
            cwd=validator_dir)
    checker = checker_dir / "checker.exe"
    c.fixtures("tps invoke", tps_runner(c, checker))
    c.table("checker.exe as TPS builds it", "protocol/tps.*", {"16_checker_tps": checker})

    export = c.work / "export" / "checker"
    export.mkdir(parents=True)
    for f in checker_dir.iterdir():
        if f.suffix in (".cpp", ".h"):
            shutil.copy(f, export / f.name)
    cms_exe = export / "checker"
    c.build("the CMS export's checker.cpp (gnu++20)", ["g++", "-x", "c++", "-std=gnu++20", "-O2", "-static", "-o",
                                                      str(cms_exe), str(export / "checker.cpp")])
    c.fixtures("CMS after tps export", cms_runner(c, cms_exe))
    c.table("the export as CMS builds it", "protocol/tps.*", {"16_checker_tps": cms_exe})

    validator = validator_dir / "validator.exe"
    input_tests.hold(c, "tps gen's validator", lambda test: jc.run([validator], stdin=test)[0] == 0)
    # A subtask's limits come as the validator's arguments from subtasks.json.
    status, _, _ = jc.run([validator, "--max-total", "6"], stdin=c.input)
    if status == 0:
        raise jc.Fault("validator.exe --max-total 6 takes a test of 7 letters")


jc.Check("tps").finish(body)
