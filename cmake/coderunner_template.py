# SPDX-License-Identifier: MIT
# The per-test template of the CodeRunner prototype (TemplateGrader). Jobe
# runs it as python3 -BE __tester__.python3, the test's stdin on its stdin;
# it runs the student's Python 3 program on that test, judges the output
# with the contestant build of the checker and prints one JSON row. Any byte
# on stderr would make the run a runtime error, so stderr is /dev/null from
# the first line on.
import os

os.dup2(os.open(os.devnull, os.O_WRONLY), 2)

import json  # noqa: E402
import shutil  # noqa: E402
import subprocess  # noqa: E402
import sys  # noqa: E402
import tempfile  # noqa: E402

STUDENT_ANSWER = """{{ STUDENT_ANSWER | e('py') }}"""

# Support files come without the execute bit and belong to the web server's
# user: each checker runs from a copy of our own.
CONTESTANT = "16_checker_testlib_contestant"
JURY = "16_checker_testlib"


def workdir():
    try:
        return os.path.abspath(tempfile.mkdtemp(dir="."))
    except OSError:
        return tempfile.mkdtemp()


def runnable(work, name):
    copy = os.path.join(work, name)
    shutil.copyfile(name, copy)
    os.chmod(copy, 0o700)
    return copy


def checker(work, name, test, output):
    """The checker's exit status and its one line (testlib: the outcome word
    and the message), or None when it gave no status of its own."""
    done = subprocess.run([runnable(work, name), test, output, os.devnull], stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    line = done.stderr.decode("ascii", "replace").split("\n", 1)[0].rstrip("\r")
    return done.returncode, line


def judged():
    work = workdir()
    try:
        return judged_in(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def judged_in(work):
    test = os.path.join(work, "test.in")
    output = os.path.join(work, "output.txt")
    program = os.path.join(work, "answer.py")
    with open(test, "wb") as f:
        f.write(sys.stdin.buffer.read())
    with open(program, "w", encoding="utf-8") as f:
        f.write(STUDENT_ANSWER)
    with open(test, "rb") as stdin, open(output, "wb") as stdout:
        ran = subprocess.run([sys.executable, "-B", program], stdin=stdin, stdout=stdout,
                             stderr=subprocess.DEVNULL, cwd=work, check=False)
    status, line = checker(work, CONTESTANT, test, output)
    if status == 3:
        # A broken test: the jury's reason, for the author who saves the
        # question (validate on save shows Got), and no further tests.
        _, reason = checker(work, JURY, test, output)
        if reason.startswith("FAIL "):
            reason = reason[len("FAIL "):]
        return {"fraction": 0.0, "got": "judge error: " + reason, "abort": True}
    if status not in (0, 1, 2):
        return {"fraction": 0.0, "got": "judge error: the checker stopped with status %d" % status,
                "abort": True}
    if ran.returncode != 0:
        how = "signal %d" % -ran.returncode if ran.returncode < 0 else "exit status %d" % ran.returncode
        return {"fraction": 0.0, "got": "runtime error (%s)" % how}
    return {"fraction": 1.0 if status == 0 else 0.0, "got": line}


try:
    row = judged()
except Exception as e:  # noqa: BLE001 (a traceback on stderr would hide the row)
    row = {"fraction": 0.0, "got": "judge error: the template failed: %s" % type(e).__name__, "abort": True}
sys.stdout.write(json.dumps(row) + "\n")
