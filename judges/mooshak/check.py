# SPDX-License-Identifier: MIT
"""Mooshak 2: 16_checker_mooshak copied into the problem's folder, the
problem's Dynamic_corrector `$problem/16_checker_mooshak $problem $obtained`,
each test a folder of tests/ with its input and no output file. Read and run
as Mooshak does: data files line by line with PersistentObject's pattern,
the command line expanded by Language.expand (a $ and letters; an unknown
name stays), split on blanks as Runtime.exec(String) splits it, run in the
submission's folder with each variable also in the environment in capitals;
the exit code read by analizeOutcomeOfCorrector (0 no change, below 15 that
classification, above 128 a mark, else Requires Reevaluation) and taken
only when worse than the test's Accepted; stderr the test's observations."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

PROPERTY_FILE_LINE = re.compile(r"^\s*set\s+(\w+)\s+\{?(.*?)\}?$")  # PersistentObject.java
CLASSIFICATIONS = ["Accepted", "Presentation Error", "Wrong Answer", "Evaluation Skipped", "Output Limit Exceeded",
                   "Memory Limit Exceeded", "Time Limit Exceeded", "Invalid Function", "Invalid Exit Value",
                   "Runtime Error", "Compile Time Error", "Invalid Submission", "Program Size Exceeded",
                   "Requires Reevaluation", "Evaluating"]  # Submission.Classification, in order
CORRECTOR = "$problem/16_checker_mooshak $problem $obtained"
TEST_DATA = ("set Fatal {}\nset Warning {}\nset args {}\nset input in.txt\nset output {}\nset Points 0\n"
             "set context {}\nset Feedback {}\nset Show no\nset Result {}\nset Timeout {}\n"
             "set SolutionErrors {}\nset frozen false\n")


def data(path):
    """A data file's attributes as unmarshal sets them (the last line wins)."""
    values = {}
    for line in re.split(r"\r\n|\r|\n", path.read_text(encoding="utf-8")):
        m = PROPERTY_FILE_LINE.fullmatch(line)
        if m:
            values[m.group(1)] = m.group(2)
    return values


def expand(command, variables):
    """Language.expand: $ then letters; a name not bound stays as it is."""
    return re.sub(r"\$([A-Za-z]*)", lambda m: variables.get(m.group(1), m.group(0)), command)


def problem_folder(c, tests):
    """A problem as Mooshak stores it, the corrector beside its data."""
    problems = c.work / "contest/problems"
    problem = problems / f"P{len(list(problems.glob('P*'))) if problems.is_dir() else 0}"
    (problem / "tests").mkdir(parents=True)
    (problem / ".class.tcl").write_text("return Problem\n")
    (problem / ".data.tcl").write_text(f"set Name {{Palindrome}}\nset Dynamic_corrector {{{CORRECTOR}}}\n"
                                       "set tests {}\nset frozen false\n")
    (problem / "tests/.class.tcl").write_text("return Tests\n")
    (problem / "tests/.data.tcl").write_text("set Fatal {}\nset Warning {}\nset frozen false\n")
    for k, test in enumerate(tests, 1):
        folder = problem / "tests" / f"T{k}"
        folder.mkdir()
        (folder / ".class.tcl").write_text("return Test\n")
        (folder / ".data.tcl").write_text(TEST_DATA)
        shutil.copyfile(test, folder / "in.txt")
    shutil.copyfile(c.file("16_checker_mooshak"), problem / "16_checker_mooshak")
    (problem / "16_checker_mooshak").chmod(0o755)
    return problem


def evaluate(c, problem, obtained_path, output):
    """One test's classification and observations after the corrector."""
    pathlib.Path(obtained_path).write_bytes(output.read_bytes())
    classification = 0  # second round: no output file, so Accepted
    variables = {"home": str(c.work), "args": "", "problem": str(problem), "program": str(problem.parent / "x.c"),
                 "file": str(problem.parent / "x.c"), "name": "x", "extension": "c",
                 "obtained": str(obtained_path)}
    command = data(problem / ".data.tcl")["Dynamic_corrector"].strip()
    env = dict(os.environ, **{k.upper(): v for k, v in variables.items()})
    argv = expand(command, variables).split()  # StringTokenizer: blanks
    done = subprocess.run(argv, cwd=pathlib.Path(obtained_path).parent, env=env, stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60, check=False)
    code = done.returncode
    observations = None
    if code != 0:
        new = 0 if code > 128 else code if 0 < code < len(CLASSIFICATIONS) else 13
        observations = done.stderr.decode(errors="replace")
        classification = max(classification, new)
    return CLASSIFICATIONS[classification], observations


def body(c):
    outcome = {"Accepted": jc.ACCEPTED, "Wrong Answer": jc.REJECTED, "Requires Reevaluation": jc.FAILED}
    seen = []

    def judged(test, output):
        problem = problem_folder(c, [test])
        submission = problem.parent.parent / "submissions" / problem.name
        submission.mkdir(parents=True)
        got, observations = evaluate(c, problem, submission / ".T1.obtained", output)
        seen.append(observations)
        return outcome.get(got, got)

    c.fixtures("16_checker_mooshak as the problem's dynamic corrector", judged)
    # The observations, which the student may be shown: the contestant's
    # text, never the test's counts.
    if seen[1] is None or "counts" in seen[1] or "3 counts" in (seen[2] or "") or not (seen[2] or "").strip():
        raise jc.Fault(f"observations: {seen[1:]!r}")

    # A student's own test: inN.txt, its output outN.txt beside it.
    problem = problem_folder(c, [c.input])
    own = problem.parent.parent / "submissions/own/tests"
    own.mkdir(parents=True)
    shutil.copyfile(c.input, own / "in0.txt")
    got = [evaluate(c, problem, own / "out0.txt", out)[0] for out in (c.good, c.bad)]
    if got != ["Accepted", "Wrong Answer"]:
        raise jc.Fault(f"a student's own test: {got}")
    c.seen.append("a student's own test good=accepted bad=rejected")
    c.table("16_checker_mooshak as shipped", "protocol/mooshak.*:faults/output.*/mooshak",
            {"16_checker_mooshak": c.file("16_checker_mooshak")})


jc.Check("mooshak").finish(body)
