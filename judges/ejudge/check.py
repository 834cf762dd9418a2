# SPDX-License-Identifier: MIT
"""ejudge: each folder holds lines for a problem's section of serve.cfg and
the check they name. ejudge runs check_cmd by its full path from a working
folder of its own as `check in out` (the jury's answer a third path under
use_corr = 1), stdin /dev/null, stdout and stderr appended to one file:
status 0 OK, 1 or 5 wrong answer, 2 or 4 presentation error, anything else
check failed. The comment must open with the protocol's word (testlib) or
be empty (silent). "Check contest settings" rebuilds check from check.cpp
when the source is newer, by its make rule (libchecker) or, under
enable_testlib_mode = 1, as gnu++17 with no library."""

import os
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import input_tests  # noqa: E402
import judge_check as jc  # noqa: E402

FOLDERS = (("", "testlib"), ("secret-tests/", "testlib"), ("silent/", "silent"))
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'"}


def parse_serve_cfg(path):
    """serve.cfg as ejudge's parser reads it: [section] headers, `name =
    value` with the value bare or a C-style quoted string, a bare name
    meaning 1, '#' a comment outside quotes. Gives {section: {name: value}};
    the lines before any header are in section ""."""
    sections = {"": {}}
    current = sections[""]
    for number, raw in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            if not line.endswith("]"):
                raise jc.Fault(f"{path.name}:{number}: bad section header: {raw}")
            current = sections.setdefault(line[1:-1].strip(), {})
            continue
        name, eq, rest = line.partition("=")
        name = name.strip()
        if not name.replace("_", "a").isalnum():
            raise jc.Fault(f"{path.name}:{number}: bad parameter name: {raw}")
        if not eq:
            current[name] = "1"
            continue
        rest = rest.strip()
        if rest.startswith('"'):
            value, i = [], 1
            while i < len(rest) and rest[i] != '"':
                if rest[i] == "\\" and i + 1 < len(rest):
                    value.append(ESCAPES.get(rest[i + 1], rest[i + 1]))
                    i += 2
                else:
                    value.append(rest[i])
                    i += 1
            if i >= len(rest):
                raise jc.Fault(f"{path.name}:{number}: unterminated string: {raw}")
            tail = rest[i + 1:].strip()
            if tail and not tail.startswith("#"):
                raise jc.Fault(f"{path.name}:{number}: text after the string: {raw}")
            current[name] = "".join(value)
        else:
            current[name] = rest.split("#", 1)[0].strip()
    return sections


def run_ejudge(c, exe, use_corr, protocol):
    exe = pathlib.Path(exe).resolve()

    def judged(test, output):
        args = [exe, test, output] + ([test] if use_corr else [])
        log = c.scratch("ejudge-out") / "output"
        with open(log, "ab") as out:
            status = subprocess.run([str(a) for a in args], cwd=c.scratch("ejudge-run"), stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=out, timeout=60, check=False).returncode
        text = log.read_bytes()
        comment = "".join(" " if b < 32 else "?" if chr(b) in '"&<>' else chr(b) for b in text).rstrip(" ")
        got = {0: jc.ACCEPTED, 1: jc.REJECTED, 5: jc.REJECTED, 2: "presentation error",
               4: "presentation error"}.get(status, jc.FAILED)
        if protocol == "silent" and comment == "":
            return got
        openings = {jc.ACCEPTED: "ok ", jc.REJECTED: "wrong answer ", jc.FAILED: "FAIL "}
        if protocol == "testlib" and got in openings and comment.startswith(openings[got]):
            return got
        return f"odd: {got} ({status}), output '{comment}'"
    return judged


def check_folder(c, folder, protocol):
    config = parse_serve_cfg(c.file(folder + "serve.cfg"))
    problem = config[""]
    cmd = problem.get("check_cmd")
    use_corr = problem.get("use_corr", "0").strip() not in ("", "0")
    if not cmd or not os.access(c.folder / folder / cmd, os.X_OK) or not (c.folder / folder / cmd).is_file():
        raise jc.Fault(f"{folder}serve.cfg: check_cmd '{cmd}' is not an executable in the folder")
    if protocol == "testlib" and not use_corr:
        raise jc.Fault(f"{folder}serve.cfg: no use_corr = 1, testlib's third path")
    check = c.folder / folder / cmd
    if not jc.is_static(check):
        raise jc.Fault(f"{folder}{cmd} is not static")
    broken = protocol != "silent"
    c.fixtures(f"{folder}{cmd} (static)", run_ejudge(c, check, use_corr, protocol), broken)
    source = c.folder / folder / (cmd + ".cpp")
    if not source.is_file():
        return
    if not check.stat().st_mtime_ns > source.stat().st_mtime_ns:
        raise jc.Fault(f"{folder}{cmd}.cpp is not older than {cmd}: ejudge would rebuild it")
    lib = c.scratch("libchecker")
    (lib / "include" / "ejudge").mkdir(parents=True)
    subprocess.run(["ar", "rc", str(lib / "libchecker.a")], check=True)
    rebuilds = (("make rule", ["-Wall", "-g", "-O2", f"-I{lib}/include/ejudge", f"-L{lib}", f"-Wl,--rpath,{lib}"],
                 ["-lchecker", "-lm"]),
                ("enable_testlib_mode = 1", ["-DEJUDGE", "-Wall", "-g", "-O2", "-std=gnu++17"], []))
    for name, flags, libs in rebuilds:
        exe = lib / f"{cmd}-{name.split()[0]}"
        c.build(f"{folder}{cmd}.cpp, ejudge's rebuild ({name})", ["g++", "-DEJUDGE", *flags, str(source),
                                                                   f"-o{exe}", *libs])
        needed = jc.needed_libraries(exe)
        if needed:
            raise jc.Fault(f"{folder}{cmd}, rebuilt by the {name}, needs {' '.join(needed)}")
        c.fixtures(f"{folder}{cmd} (rebuilt: {name}, libc alone)", run_ejudge(c, exe, use_corr, protocol), broken)


def validator(c, room):
    cmd = parse_serve_cfg(room / "serve.cfg").get("", {}).get("test_checker_cmd")
    if not cmd:
        raise jc.Fault("ejudge/serve.cfg: no test_checker_cmd")
    shipped = room / cmd
    if not shipped.is_file() or not shipped.stat().st_mode & 0o111:
        raise jc.Fault(f"ejudge: test_checker_cmd {cmd} is not an executable in the folder")
    source = room / (cmd + ".cpp")
    if source.is_file() and source.stat().st_mtime > shipped.stat().st_mtime:
        raise jc.Fault(f"ejudge: {cmd}.cpp is newer than {cmd}, which ejudge would rebuild")
    rebuilt = c.work / "ejudge-validator"
    c.build("ejudge's rebuild of the validator", ["g++", "-DEJUDGE", "-Wall", "-g", "-O2", str(source),
                                                  "-o" + str(rebuilt)])
    for label, exe in (("ejudge test_checker_cmd", shipped), ("its rebuild from source", rebuilt)):
        def settings(test, exe=exe):
            status, _, _ = jc.run([exe], stdin=test, cwd=test.parent)
            return status == 0

        def own_input(test, exe=exe):
            status, _, err = jc.run([exe, test], stdin=test, cwd=test.parent)
            if status == 0:
                return True
            if status in (1, 2, 4, 5) and err:
                return False  # a presentation error, the reason in the run's log
            return f"status {status} is check failed, stderr {err!r}"
        input_tests.hold(c, label + " (settings check)", settings)
        input_tests.hold(c, label + " (a contestant's input)", own_input)


def body(c):
    for folder, protocol in FOLDERS:
        check_folder(c, folder, protocol)
    # The whole verdict table and the output faults through the two shipped
    # testlib checks, called as ejudge calls them.
    c.table("the shipped checks", "protocol/ejudge.*:faults/output.*/testlib*",
            {"16_checker_testlib": c.file("check"), "16_checker_testlib_contestant": c.file("secret-tests/check")})
    validator(c, c.folder)


jc.Check("ejudge").finish(body)
