# SPDX-License-Identifier: MIT
"""Sharif Judge: tester.cpp put in the assignment's zip as p1/tester.cpp
beside p1/in/inputK.txt and p1/out/outputK.txt, unzipped keeping only the
extensions Assignments.php allows, built as tester.sh builds it
(g++ PROBLEM/tester.cpp -lm -O2 -o PROBLEM/tester.executable), copied into
the jail as shj_tester and called per test as
`./shj_tester PROBLEM/in/inputK.txt PROBLEM/out/outputK.txt out`: exit 0
ACCEPT, any other WRONG. Its standard output joins tester.sh's, whose last
line is the score; Queueprocess.php trims the whole and takes a number as
the score, anything else as the submission's status (VARCHAR(100))."""

import io
import pathlib
import shutil
import sys
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

ALLOWED = ("txt", "cpp", "html", "md", "pdf")  # Assignments.php: $this->unzip->allow(...)
STATUS_COLUMN = 100  # Install.php: submissions.status VARCHAR(100)
LINE = "judge error: tell the staff"


def unzip(c, tests):
    """The assignment's zip as a setter makes it, extracted as Sharif Judge
    extracts it: the problem folder p1/."""
    blob = io.BytesIO()
    with zipfile.ZipFile(blob, "w") as z:
        z.write(c.file("tester.cpp"), "p1/tester.cpp")
        for k, (test, answer) in enumerate(tests, 1):
            z.writestr(f"p1/in/input{k}.txt", test.read_bytes())
            z.writestr(f"p1/out/output{k}.txt", answer.read_bytes())
    root = c.work / f"assignment-{len(list(c.work.glob('assignment-*')))}"
    with zipfile.ZipFile(blob) as z:
        for name in z.namelist():
            if name.rsplit(".", 1)[-1].lower() in ALLOWED:
                z.extract(name, root)
    problem = root / "p1"
    if not (problem / "tester.cpp").is_file():
        raise jc.Fault("the unzip drops p1/tester.cpp")
    return problem


def submission(c, tests, outputs):
    """One submission's result: (status, pre_score) as Queueprocess.php saves
    them, for tests [(input, jury answer)] and the student's outputs."""
    problem = unzip(c, tests)
    c.build("tester.cpp", ["g++", str(problem / "tester.cpp"), "-lm", "-O2", "-o", str(problem / "tester.executable")])
    jail = problem.parent / "jail"
    jail.mkdir()
    shutil.copyfile(problem / "tester.executable", jail / "shj_tester")
    (jail / "shj_tester").chmod(0o755)
    stdout = b""
    passed = 0
    count = len(list((problem / "in").iterdir()))
    for k in range(1, count + 1):
        shutil.copyfile(outputs[k - 1], jail / "out")
        status, out, _ = jc.run(["./shj_tester", problem / "in" / f"input{k}.txt", problem / "out" / f"output{k}.txt",
                                 "out"], cwd=jail)
        stdout += out
        passed += status == 0
    stdout += f"{passed * 10000 // count}\n".encode()  # shj_finish $SCORE
    output = stdout.decode().strip()  # PHP trim(shell_exec(...))
    try:
        float(output)
        return "SCORE", int(output)
    except ValueError:
        return output, 0


def body(c):
    def judged(test, output):
        status, score = submission(c, [(test, c.good)], [output])
        if status == "SCORE":
            return {10000: jc.ACCEPTED, 0: jc.REJECTED}.get(score, f"score {score}")
        # A status, not a score: the lines before the score are the testers'.
        if status.split("\n")[:-1] == [LINE]:
            return jc.FAILED
        return f"status {status!r}"

    c.fixtures("tester.cpp (g++ -lm -O2)", judged)
    # Three broken tests of four: the status, one line per broken test and
    # the score, fits the column and tells nothing of the tests.
    status, score = submission(c, [(c.input, c.good)] + [(c.broken, c.good)] * 3, [c.good] * 4)
    if status == "SCORE" or len(status) > STATUS_COLUMN or status.split("\n") != [LINE] * 3 + ["2500"]:
        raise jc.Fault(f"three broken tests of four: status {status!r}, score {score}")
    c.seen.append(f"3 broken of 4: status of {len(status)} characters, score {score}")
    exe = c.work / "tester.executable"
    c.build("tester.cpp", ["g++", str(c.file("tester.cpp")), "-lm", "-O2", "-o", str(exe)])
    # tester.sh sets the tester no stack limit, and this build is dynamic:
    # the small-stack runs hold the static build, in the whole suite.
    c.table("tester as Sharif Judge builds it",
            "protocol/sharif.*:faults/output.*/sharif"
            "-faults/output.right_on_a_16_kib_stack/*:faults/output.a_small_test_in_one_page_of_stack/*",
            {"16_checker_sharif": exe})


jc.Check("sharif").finish(body)
