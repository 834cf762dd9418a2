# SPDX-License-Identifier: MIT
"""BOCA: the problem package as its autojudge takes it. Unpacked whole,
files mode 0644 and no symlinks, every tests/ script is run once in tests/
(made executable, through sh, output to tests/stdout and tests/stderr) and
a failing one gives the run up. Then each run gets a fresh folder holding
only compare/EXT, input/* and output/*, and team/NAME for the team's
output, and compare/EXT is run through sh in that folder as
autojudging.php runs it; the exit code is the verdict (4 YES, 5, 6; any
other a runtime error), the last line of compout, trimmed and cut to 200
characters, the judges' text, its earlier lines the run's stderr."""

import fnmatch
import os
import pathlib
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

EXTS = ("c", "cc", "cpp", "java", "kt", "py2", "py3")
NAME = "t 1;$(x) 'q\"*"  # a test's name: data, never a command
PAS = "not checked: compile/pas, no run/pas, no limits/pas: BOCA can't run pas in this package"


def esc_arg(text):
    """PHP's escapeshellarg."""
    return "'" + text.replace("'", "'\\''") + "'"


def listing(d):
    """Every path under d, relative, as `find .` lists it."""
    paths = {"."}
    for top, dirs, files in os.walk(d):
        for name in dirs + files:
            paths.add("./" + os.path.relpath(os.path.join(top, name), d))
    return paths


def chmod_files(d, mode):
    for top, _, files in os.walk(d):
        for name in files:
            os.chmod(os.path.join(top, name), mode)


def unzip(source, dest):
    """Copies a folder's files as an unzip would: links followed, mode 0644."""
    shutil.copytree(source, dest, symlinks=False, dirs_exist_ok=True)
    chmod_files(dest, 0o644)


def write_script(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("#!/bin/sh\n" + text)


def template(d):
    """BOCA's problem template (doc/problemexamples/problemtemplate/ in its
    sources): the files of the folders a package keeps of it, and of the
    compare/ ours go over, as stand-ins. Its compile/ has pas, which its
    run/ and limits/ have not; a limits/EXT prints the template's limits."""
    (d / "description").mkdir(parents=True)
    (d / "description" / "problem.info").write_text("basename=palindrome\nfullname=Palindrome\ndescfile=desc.txt\n")
    (d / "description" / "desc.txt").write_text("statement\n")
    for ext in EXTS + ("pas",):
        write_script(d / "compile" / ext, "exit 0\n")
    for ext in EXTS:
        write_script(d / "run" / ext, "exit 0\n")
        write_script(d / "compare" / ext, "exit 0\n")
        write_script(d / "limits" / ext, "echo 1\necho 1\necho 1024\necho 1024\n")
    for ext in ("c", "cpp", "kt", "py2", "py3"):
        write_script(d / "tests" / ext, "exit 0\n")


def package(c, d):
    """A package made from the template as the page says: the folder's
    compare/ over the template's, its tests/ beside the template's, and the
    sound test twice, once as a .link."""
    template(d)
    unzip(c.folder / "compare", d / "compare")
    unzip(c.folder / "tests", d / "tests")
    (d / "input").mkdir()
    (d / "output").mkdir()
    shutil.copy(c.input, d / "input" / NAME)
    shutil.copy(c.good, d / "output" / NAME)
    (d / "input" / "linked.link").write_text(f"  {c.input}\n")
    shutil.copy(c.good, d / "output" / "linked")
    chmod_files(d, 0o644)


def run_tests(d):
    """Runs the package's tests/ scripts as the autojudge does: "passed" and
    the languages tests/compare left alone, or "refused" and its first fault."""
    before = listing(d)
    status, said = 0, ""
    for script in sorted((d / "tests").iterdir()):
        os.chmod(script, 0o700)
        # Quoted, where BOCA's escapeshellcmd() would leave a blank in the path.
        status = subprocess.run(["sh", "-c", f"{shlex.quote(str(script))} >stdout 2>stderr"], cwd=d / "tests",
                                stdin=subprocess.DEVNULL, timeout=300, check=False).returncode
        if script.name == "compare":
            said = (d / "tests" / "stdout").read_text(errors="replace")
        if status != 0:
            break
    after = listing(d) - {"./tests/stdout", "./tests/stderr"}
    lines = said.splitlines()
    if after != before:
        return "odd: files left behind"
    if status == 0:
        return "passed; " + ";".join(line for line in lines if line.startswith("not checked: "))
    return "refused: " + next((line for line in lines if not line.startswith("not checked: ")), "")


def run_boca(c, ext):
    def judged(test, output):
        d = c.scratch("boca-run")
        for sub in ("compare", "input", "output", "team"):
            (d / sub).mkdir()
        shutil.copy(c.folder / "compare" / ext, d / "compare" / ext)
        shutil.copy(test, d / "input" / NAME)
        shutil.copy(c.good, d / "output" / NAME)
        for path in (d / "compare" / ext, d / "input" / NAME, d / "output" / NAME):
            os.chmod(path, 0o644)
        for path in (d / "output", d / "compare", d / "compare" / ext):
            os.chmod(path, 0o700)
        shutil.copy(output, d / "team" / NAME)
        before = listing(d)
        line = (f"{d}/compare/{ext} {esc_arg(f'{d}/team/{NAME}')} {esc_arg(f'{d}/output/{NAME}')} "
                f"{esc_arg(f'{d}/input/{NAME}')} >compout 2>&1")
        status = subprocess.run(["sh", "-c", line], cwd=d, stdin=subprocess.DEVNULL, timeout=60,
                                check=False).returncode
        lines = (d / "compout").read_bytes().decode(errors="replace").split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        last = (lines[-1].strip() if lines else "")[:200]
        if listing(d) - {"./compout"} != before:
            return "odd: files left behind"
        if status == 4:
            return jc.ACCEPTED if last else "odd: YES without a text"
        if status == 6:
            return jc.REJECTED if last else "odd: wrong answer without a text"
        if status == 5:
            return "odd: presentation error"
        # BOCA keeps only the earlier lines then.
        if any(earlier.startswith("judge error: ") for earlier in lines[:-1]):
            return jc.FAILED
        return f"odd: {status}, no reason before the last line"
    return judged


def body(c):
    for ext in EXTS:
        c.file(f"compare/{ext}")
    c.file("tests/compare")
    p = c.work / "packages"
    # A sound package passes, from a folder whose path is no safe word either.
    wants = (("sound", f"passed; {PAS}"), ("path; $(x) 'q\"", f"passed; {PAS}"),
             ("broken test", "refused: input/zz, compare/c: status 43: judge error: *"),
             ("no output", "refused: input/zz: no output/zz*"),
             ("no compare", "refused: no compare/pas for compile/pas, run/pas and limits/pas*"))
    for name, _ in wants:
        package(c, p / name)
    shutil.copy(c.broken, p / "broken test" / "input" / "zz")
    shutil.copy(c.good, p / "broken test" / "output" / "zz")
    shutil.copy(c.input, p / "no output" / "input" / "zz")
    (p / "no compare" / "run" / "pas").write_bytes(b"")
    (p / "no compare" / "limits" / "pas").write_bytes(b"")
    for name, want in wants:
        got = run_tests(p / name)
        if not fnmatch.fnmatchcase(got, want):
            raise jc.Fault(f"tests/ on the package '{name}': {got}")
    c.seen.append("tests/ passes the package made from the template and refuses a broken test, a test without"
                  " output, a language BOCA runs without compare")
    for ext in EXTS:
        c.fixtures(f"compare/{ext}", run_boca(c, ext))


jc.Check("boca").finish(body)
