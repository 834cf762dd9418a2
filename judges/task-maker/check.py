# SPDX-License-Identifier: MIT
"""task-maker-rust, an italian_yaml Batch task: the checker is found only as
a source, check/checker.* or cor/correttore.* with a known language's
extension (none is a silent white diff), built g++ -O2 -Wall -ggdb3 -DEVAL
-fdiagnostics-color=always -std=c++17 -o __compiled -static checker.cpp and
called `checker input correct_output test_output`: stdout (128 bytes) a
number, the message all of stderr trimmed, refused if it holds a control
character other than whitespace; a non-zero exit an error. Its junk-output
fuzz runs the checker on the first test with four junk outputs. The
validator, gen/validator.* (gen/GEN) or a `: VAL` line's file (cases.gen),
is built without -static and called `validator tm_validation_file ST` in
its sandbox's folder: exit 0 valid, any other status invalid."""

import pathlib
import shutil
import sys
import unicodedata

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import input_tests  # noqa: E402
import judge_check as jc  # noqa: E402

CXX = ["g++", "-O2", "-Wall", "-ggdb3", "-DEVAL", "-fdiagnostics-color=always", "-std=c++17", "-o", "__compiled"]
# The extensions task-maker-lang knows (a match with another is not kept).
KNOWN = {".cpp", ".cc", ".c++", ".c", ".py", ".sh", ".rs", ".pas", ".java", ".js", ".rb", ".cs", ".hs", ".go"}
# sanity_checks/checker.rs: the junk outputs, judged on the first test.
JUNK = [("empty file", b""), ("bytes from 0 to 255", bytes(range(256))),
        ("ASCII from 32 to 127", bytes(range(32, 128))), ("wibble monster", b"wibble monster")]


def found(folder, patterns):
    return sorted(p.relative_to(folder).as_posix() for pattern in patterns for p in folder.glob(pattern)
                  if p.is_file() and p.suffix in KNOWN)


def printable(text):
    # Rust's char::is_control is the Cc category; is_whitespace the White_Space property.
    return all(unicodedata.category(ch) != "Cc" or ch.isspace() for ch in text)


def checker_runner(c, exe):
    def score_of(test, output):
        box = c.work / f"box-{len(list(c.work.glob('box-*')))}"
        box.mkdir()
        shutil.copy(test, box / "input")
        (box / "correct_output").write_bytes(b"zz\n")
        shutil.copy(output, box / "test_output")
        status, out, err = jc.run([exe, "input", "correct_output", "test_output"], cwd=box)
        if status != 0:
            return None, err  # "Checker failed while computing a score for testcase N"
        message = err.decode().strip()
        if not printable(message):
            raise jc.Fault(f"a non printable message: {message!r}")
        return float(out[:128].decode().strip()), message

    def judged(test, output):
        score, message = score_of(test, output)
        if score is None:
            return jc.FAILED
        if not message:
            return "no message"
        return {1.0: jc.ACCEPTED, 0.0: jc.REJECTED}.get(score, f"score {score}")
    return judged, score_of


def body(c):
    checkers = found(c.folder, ["check/checker.*", "cor/correttore.*"])
    if checkers != ["check/checker.cpp"]:
        raise jc.Fault(f"the checkers task-maker finds: {checkers}, not check/checker.cpp alone")
    validators = found(c.folder, ["gen/validator.*", "gen/valida.*"])
    if validators != ["gen/validator.cpp"]:
        raise jc.Fault(f"the validators task-maker finds: {validators}, not gen/validator.cpp alone")

    task = c.work / "task"
    shutil.copytree(c.folder, task)
    c.build("check/checker.cpp", CXX + ["-static", "checker.cpp"], cwd=task / "check")
    exe = task / "check" / "__compiled"
    judged, score_of = checker_runner(c, exe)
    c.fixtures("task-maker's checker", judged)
    c.table("the checker as task-maker builds it", "protocol/cms.*", {"16_checker_cms": exe})

    # The junk fuzz: nothing scores on a test with letters; on one whose 26
    # counts are zero no answer is examined, and every junk file scores 1.
    zeros = c.write("zeros.in", b" ".join([b"0"] * 26) + b"\n")
    for test, wants in ((c.input, [0.0, 0.0, 0.0, 0.0]), (zeros, [1.0, 1.0, 1.0, 1.0])):
        got = [score_of(test, c.write("junk/" + name, data))[0] for name, data in JUNK]
        if got != wants:
            raise jc.Fault(f"junk outputs on {test.name} scored {got}, expected {wants}")
    c.seen.append("junk outputs: 0 each on the sound test, 1 each on all zeros")

    c.build("gen/validator.cpp", CXX + ["validator.cpp"], cwd=task / "gen")
    validator = task / "gen" / "__compiled"
    box = c.work / "validation"
    box.mkdir()

    def validates(test, subtask):
        shutil.copy(test, box / "tm_validation_file")
        status, _, _ = jc.run([validator, "tm_validation_file", subtask], cwd=box)
        return status == 0
    # gen/GEN passes the subtask 1-based, cases.gen's default `$INPUT $ST_NUM` 0-based.
    input_tests.hold(c, "gen/GEN's validator", lambda test: validates(test, "1"))
    input_tests.hold(c, "cases.gen's : VAL", lambda test: validates(test, "0"))


jc.Check("task-maker").finish(body)
