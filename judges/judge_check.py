# SPDX-License-Identifier: MIT
"""What every judge's loader check shares.

A judge's room, judges/NAME/, holds what ships to that judge, its page
(README.md) and its loader check (check.py, which does not ship). The check
takes a folder root (build/judges/, or the judges/ of an unpacked release),
reads NAME/ there as that judge's loader reads it, builds what the judge
builds with the judge's own command, and runs the fixtures and the protocol
rows through the judge's call and result parser:

    python3 judges/NAME/check.py ROOT [--tests CHECKER_TESTS] [--keep]

It prints one line, NAME: ok (...), NAME: skipped (...) or NAME: FAULT ...,
and exits 1 on a fault. A tool the check needs and this machine lacks (Wine,
MinGW) is a skip, said in the line, except under CI=true, where it is a
fault: CI must never pass a check it did not run. --tests names the built test program whose protocol suites hold a
build to every row of the verdict table; without it the rows are skipped
and the line says so.
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ACCEPTED = "accepted"
REJECTED = "rejected"
FAILED = "failed"

# A sound test (a 2, c 2, e 1, r 2), a right answer, a wrong one, and a
# broken test (three counts where 26 are needed).
FIXTURE_INPUT = b"2 0 2 0 1 0 0 0 0 0 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0 0\n"
FIXTURE_GOOD = b"racecar\n"
FIXTURE_BAD = b"racecra\n"
FIXTURE_BROKEN = b"2 1 0\n"


class Fault(Exception):
    """A fault in the folder: what the judge's loader would refuse or get wrong."""


class Skip(Exception):
    """The whole check can't run here: a tool it needs is missing."""


def in_ci():
    return os.environ.get("CI", "").lower() == "true"


class Check:
    """One judge's check: the folder, a scratch folder, and what was seen."""

    def __init__(self, name):
        parser = argparse.ArgumentParser(description=f"Checks judges/{name}/ as its judge loads it.")
        parser.add_argument("root", help="the folder root that holds " + name + "/")
        parser.add_argument("--tests", help="the built checker_tests, for the protocol rows")
        parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
        args = parser.parse_args()
        self.name = name
        self.folder = pathlib.Path(args.root).resolve() / name
        self.tests = pathlib.Path(args.tests).resolve() if args.tests else None
        self.keep = args.keep
        self.work = pathlib.Path(tempfile.mkdtemp(prefix=f"judge-{name}-"))
        self.seen = []
        self.input = self.write("in", FIXTURE_INPUT)
        self.good = self.write("good", FIXTURE_GOOD)
        self.bad = self.write("bad", FIXTURE_BAD)
        self.broken = self.write("broken", FIXTURE_BROKEN)

    def write(self, relative, data):
        """Writes data (bytes) at WORK/relative and gives its path."""
        path = self.work / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        return path

    def scratch(self, prefix):
        """A fresh folder in the scratch folder, for one run."""
        return pathlib.Path(tempfile.mkdtemp(prefix=prefix + "-", dir=self.work))

    def file(self, relative):
        """The path of a shipped file, which must be there."""
        path = self.folder / relative
        if not path.is_file():
            raise Fault(f"{relative} is not in the folder")
        return path

    def build(self, label, argv, cwd=None):
        """Runs a judge's build command (a list); a failed build is a fault."""
        done = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        if done.returncode != 0:
            tail = done.stdout.decode(errors="replace").splitlines()[:20]
            raise Fault(f"{label}: the build failed: {' '.join(map(str, argv))}\n" + "\n".join(tail))

    def fixtures(self, label, runner, broken=True):
        """Judges the good and bad answers, and the broken test where the
        protocol can say so, with runner(input_path, output_path), which gives
        ACCEPTED, REJECTED, FAILED or a text saying what was odd."""
        cases = [("good", self.input, self.good, ACCEPTED), ("bad", self.input, self.bad, REJECTED)]
        if broken:
            cases.append(("broken", self.broken, self.good, FAILED))
        got = []
        for what, test, output, want in cases:
            outcome = runner(test, output)
            got.append(f"{what}={outcome}")
            if outcome != want:
                raise Fault(f"{label}: {' '.join(got)}, expected {what}={want}")
        self.seen.append(f"{label} {' '.join(got)}")

    def table(self, label, gtest_filter, programs):
        """Runs the protocol suites gtest_filter with the programs {NAME: path}
        standing for the checker's own builds; a failed test is a fault."""
        if self.tests is None:
            self.seen.append(f"{label}: rows skipped (no --tests)")
            return
        bin_dir = self.work / ("table-" + str(len(self.seen)))
        bin_dir.mkdir()
        for program, path in programs.items():
            os.symlink(pathlib.Path(path).resolve(), bin_dir / program)
        env = dict(os.environ, CHECKER_BIN_DIR=str(bin_dir))
        done = subprocess.run([str(self.tests), f"--gtest_filter={gtest_filter}", "--gtest_brief=1"], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        out = done.stdout.decode(errors="replace")
        passed = [line for line in out.splitlines() if "PASSED" in line]
        if done.returncode != 0 or not passed:
            raise Fault(f"{label}: protocol rows failed\n{out[-3000:]}")
        self.seen.append(f"{label}: {passed[-1].split(']', 1)[-1].strip()}")

    def finish(self, body):
        """Runs body(self), prints the one line and exits."""
        try:
            if not self.folder.is_dir():
                raise Fault(f"no folder {self.folder}")
            body(self)
        except Fault as fault:
            print(f"{self.name}: FAULT {fault}")
            self.cleanup()
            sys.exit(1)
        except (OSError, subprocess.SubprocessError, ValueError, KeyError, TypeError) as error:
            # A file the folder lacks or a program that hangs, met where no
            # Fault was raised: still one line, and a fault.
            print(f"{self.name}: FAULT {type(error).__name__}: {error}")
            self.cleanup()
            sys.exit(1)
        except Skip as skip:
            print(f"{self.name}: skipped ({'; '.join(self.seen + [str(skip)])})")
            self.cleanup()
            sys.exit(0)
        print(f"{self.name}: ok ({'; '.join(self.seen)})")
        self.cleanup()
        sys.exit(0)

    def need(self, label, *tools):
        """The paths of tools (found as which() finds them, or as given by
        an absolute path); if one is missing the whole check is skipped,
        or is a fault under CI=true."""
        found = [tool if os.path.isabs(tool) and os.access(tool, os.X_OK) else shutil.which(tool)
                 for tool in tools]
        missing = [tool for tool, path in zip(tools, found) if path is None]
        if missing:
            said = f"{label} needs {', '.join(missing)}, not on this machine"
            if in_ci():
                raise Fault(said)
            raise Skip(said)
        return found

    def wine(self):
        """The command that runs a Windows program: Wine, in a prefix of this
        check's own, its debug output off. Skips the check where Wine is not
        installed."""
        if getattr(self, "wine_cmd", None) is None:
            candidates = ["/usr/lib/wine/wine64", "wine64", "wine"]
            path = next((w for w in candidates if (os.path.isabs(w) and os.access(w, os.X_OK)) or
                         (not os.path.isabs(w) and shutil.which(w))), None)
            if path is None:
                self.need("Wine", "wine64")
            os.environ["WINEPREFIX"] = str(self.work / "wine")
            os.environ["WINEDEBUG"] = "-all"
            self.wine_cmd = [path]
            # The first run makes the prefix, and says so at length.
            subprocess.run(self.wine_cmd + ["wineboot", "--init"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False, timeout=300)
        return self.wine_cmd

    def cleanup(self):
        if getattr(self, "wine_cmd", None) is not None:
            # Wine's server for this prefix outlives the programs by a few seconds.
            server = pathlib.Path(self.wine_cmd[0]).with_name("wineserver")
            subprocess.run([str(server) if server.exists() else "wineserver", "-k"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)
        if not self.keep:
            shutil.rmtree(self.work, ignore_errors=True)


def run(argv, stdin=None, cwd=None, timeout=60):
    """Runs a program; gives (status, stdout bytes, stderr bytes). A signal is
    a negative status, as subprocess gives it."""
    stdin_file = open(stdin, "rb") if stdin is not None else subprocess.DEVNULL
    try:
        done = subprocess.run([str(a) for a in argv], stdin=stdin_file, cwd=cwd, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout, check=False)
    finally:
        if stdin is not None:
            stdin_file.close()
    return done.returncode, done.stdout, done.stderr


def load_yaml(path):
    """A YAML file as the judges' YAML loaders read it (python3-yaml, safe)."""
    try:
        import yaml  # Debian's python3-yaml
    except ImportError:
        said = "reading YAML needs python3-yaml, not on this machine"
        raise (Fault if in_ci() else Skip)(said) from None

    with open(path, "rb") as f:
        return yaml.safe_load(f)


def load_json(path):
    """A JSON file as the judges' JSON readers read it."""
    import json

    with open(path, "rb") as f:
        return json.load(f)


def load_xml(path):
    """An XML file's root element."""
    import xml.etree.ElementTree as ET

    return ET.parse(path).getroot()


def needed_libraries(exe):
    """The shared libraries besides libc (and its loader) that a program
    loads, by its dynamic section; none for a static one."""
    done = subprocess.run(["readelf", "-d", str(exe)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          check=False)
    names = re.findall(r"\(NEEDED\).*\[(.*)\]", done.stdout.decode(errors="replace"))
    return [n for n in names if n != "libc.so.6" and not n.startswith("ld-linux")]


def is_static(exe):
    """Whether a program has no interpreter: runs with no loader at all."""
    done = subprocess.run(["readelf", "-l", str(exe)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          check=False)
    return done.returncode == 0 and b"INTERP" not in done.stdout


def testlib_verdict(stderr):
    """A testlib checker's verdict as Hydro, UOJ and Polygon read it: the
    first line of its stderr, by its opening word."""
    line = stderr.split(b"\n", 1)[0].decode(errors="replace")
    for opening, verdict in (("ok ", ACCEPTED), ("wrong answer ", REJECTED), ("FAIL ", FAILED)):
        if line.startswith(opening):
            return verdict
    return f"odd: {line!r}"


def testlib_runner(exe, wrapper=()):
    """Runs `exe input output answer` (the answer: the input again), judged
    by its stderr line alone."""
    def judged(test, output):
        _, _, err = run([*wrapper, exe, test, output, test])
        return testlib_verdict(err)
    return judged


def kattis_runner(exe, work):
    """Runs a CLICS output validator as DOMjudge and Kattis do, `exe input
    answer feedback_dir < output`: 42 accepted, 43 rejected (with a
    judgemessage.txt), anything else a judge error."""
    def judged(test, output):
        feedback = pathlib.Path(tempfile.mkdtemp(prefix="feedback-", dir=work))
        status, _, _ = run([exe, test, test, feedback], stdin=output)
        message = feedback / "judgemessage.txt"
        if status == 42:
            return ACCEPTED
        if status == 43:
            return REJECTED if message.is_file() and message.stat().st_size > 0 else \
                "odd: 43 without judgemessage.txt"
        return FAILED
    return judged


def silent_runner(exe):
    """Runs `exe input output`: exit 0 accepted, 1 wrong answer, anything
    else a system error (QDUOJ's and LOJ's qduoj interface, Hydro's qduoj)."""
    def judged(test, output):
        status, _, _ = run([exe, test, output])
        return {0: ACCEPTED, 1: REJECTED}.get(status, f"failed({status})")
    return judged


def clics_input_validator(c, relative_dir):
    """Builds the one .cpp in a CLICS input_validators folder as Kattis
    compiles C++ (g++ -g -O2 -std=gnu++23 -static) and runs it on the sound
    test and on the broken one, the test on stdin: 42 and 43 are wanted."""
    folder = c.folder / relative_dir
    sources = sorted(folder.glob("*.cpp")) if folder.is_dir() else []
    if len(sources) != 1:
        raise Fault(f"{relative_dir}: {len(sources)} .cpp files, not one")
    exe = c.work / ("input-validator-" + relative_dir.replace("/", "-"))
    c.build(f"{relative_dir}/{sources[0].name}", ["g++", "-g", "-O2", "-std=gnu++23", "-static", "-o", str(exe),
                                                  str(sources[0])])
    sound, _, _ = run([exe], stdin=c.input)
    broken, _, _ = run([exe], stdin=c.broken)
    if (sound, broken) != (42, 43):
        raise Fault(f"{relative_dir}: {sound} on the sound test, {broken} on a broken one, not 42 and 43")
    c.seen.append(f"{relative_dir}: 42 on the sound test, 43 on a broken one")


def output_limit(config, name):
    """limits.output of a problem.yaml, which must be set: the default 8 MiB
    would refuse long answers before they are checked."""
    limits = config.get("limits") if isinstance(config, dict) else None
    value = limits.get("output") if isinstance(limits, dict) else None
    if not isinstance(value, int) or isinstance(value, bool):
        raise Fault(f"{name}: no output limit (limits: output:)")
    return value
