# SPDX-License-Identifier: MIT
"""Judgels: the problem's grading folder as GradingWorker reads it.
engine.txt, read whole, names the engine; config.json is the engine's
config, whose customScorer names a file in helpers/. CustomScorer builds
that file alone as C++17 (g++ -std=c++17 -o NAME FILE -O2 -lm, NAME the
file's name less its extension) and runs ./NAME INPUT JURY_OUTPUT
EVALUATION_OUTPUT with bare names in its folder, stdout to _scoring.out,
stdin left as it is. A non-zero exit fails the grading (Internal Error);
otherwise TestCaseVerdictParser splits the output at "\\n": line 1 AC or
WA, line 2 the feedback."""

import os
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def run_judgels(c, exe):
    def judged(test, output):
        d = c.scratch("judgels-run")
        shutil.copy(exe, d / exe.name)
        shutil.copy(test, d / "1_1.in")
        shutil.copy(test, d / "1_1.out")
        shutil.copy(output, d / "_evaluation.out")
        # Standard input is whatever the grader had: a file, whose offset shows a read.
        with open(c.good, "rb") as grader_stdin, open(d / "_scoring.out", "wb") as scoring:
            status = jc.subprocess.run([f"./{exe.name}", "1_1.in", "1_1.out", "_evaluation.out"], cwd=d,
                                       stdin=grader_stdin, stdout=scoring, stderr=jc.subprocess.DEVNULL,
                                       timeout=60, check=False).returncode
            read = os.lseek(grader_stdin.fileno(), 0, os.SEEK_CUR)
        if read != 0:
            return f"odd: read {read} bytes of its standard input"
        if status != 0:
            return jc.FAILED
        out = (d / "_scoring.out").read_bytes().decode(errors="replace")
        if not out:
            return "odd: Expected: <code> on the first line"
        lines = out.split("\n")
        # One verdict line and one feedback line, nothing more.
        if len(lines) != 3 or lines[2] != "":
            return f"odd: not two lines: {out!r}"
        if not lines[1]:
            return "odd: no feedback"
        return {"AC": jc.ACCEPTED, "WA": jc.REJECTED}.get(lines[0], f"odd: Unknown verdict: {lines[0]}")
    return judged


def body(c):
    engine = c.file("engine.txt").read_bytes()
    if engine not in (b"Batch", b"BatchWithSubtasks"):
        raise jc.Fault(f"engine.txt is not Batch: {engine!r}")
    config = jc.load_json(c.file("config.json"))
    if not isinstance(config, dict):
        raise jc.Fault("config.json is not an object")
    for key in ("timeLimit", "memoryLimit"):
        if not isinstance(config.get(key), int) or isinstance(config.get(key), bool) or config[key] < 0:
            raise jc.Fault(f"config.json: {key} is not a number")
    if not isinstance(config.get("testData"), list):
        raise jc.Fault("config.json: no testData list")
    scorer = config.get("customScorer")
    if not isinstance(scorer, str):
        raise jc.Fault("config.json: no customScorer")
    source = c.folder / "helpers" / scorer
    if not source.is_file():
        raise jc.Fault(f"config.json: customScorer '{scorer}' is not in helpers/")
    name = scorer.rsplit(".", 1)[0]
    d = c.scratch("judgels-scorer")
    shutil.copy(source, d / scorer)
    c.build(f"helpers/{scorer}", ["g++", "-std=c++17", "-o", name, scorer, "-O2", "-lm"], cwd=d)
    exe = d / name
    needed = jc.needed_libraries(exe)
    if needed:
        raise jc.Fault(f"helpers/{scorer}: the scorer needs {' '.join(needed)}")
    c.fixtures(f"helpers/{scorer} (C++17, libc alone)", run_judgels(c, exe))
    c.table("the scorer as Judgels builds it", "protocol/judgels.*:faults/output.*/judgels",
            {"16_checker_judgels": exe})


jc.Check("judgels").finish(body)
