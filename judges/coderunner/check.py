# SPDX-License-Identifier: MIT
"""CodeRunner: prototype.xml imported as Moodle's XML import and CodeRunner's
import_from_xml read it (the question's fields, the template, the support
files under <testcases> as base64 <file> elements), each test run as
CodeRunner sends it to Jobe and as Jobe runs it: the template expanded
with the student's answer, saved as __tester__.python3 beside the support
files (no execute bit), run `python3 -BE __tester__.python3` with the
test's stdin plus a final newline; any stderr is a runtime error; stdout is
read as TemplateGrader reads it (a JSON object with a numeric fraction,
1.0 correct; "abort" stops the testing)."""

import base64
import json
import os
import pathlib
import re
import stat
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

# What the prototype must say for the question to be graded as the page says.
FIELDS = {
    "prototypetype": "2", "language": "python3", "grader": "TemplateGrader", "allornothing": "1",
    "validateonsave": "1", "iscombinatortemplate": "0",
}
PROGRAMS = ("16_checker_testlib_contestant", "16_checker_testlib")


def load(xml_path):
    """The prototype's fields, template and support files {name: bytes}."""
    try:
        root = ET.parse(xml_path).getroot()
    except ET.ParseError as e:
        raise jc.Fault(f"prototype.xml does not parse: {e}")
    questions = root.findall("question")
    if root.tag != "quiz" or len(questions) != 1 or questions[0].get("type") != "coderunner":
        raise jc.Fault("prototype.xml is not one <quiz> with one coderunner question")
    q = questions[0]
    for name, want in FIELDS.items():
        got = (q.findtext(name) or "").strip()
        if got != want:
            raise jc.Fault(f"prototype.xml: <{name}> is {got!r}, not {want!r}")
    if not (q.findtext("coderunnertype") or "").strip():
        raise jc.Fault("prototype.xml: no <coderunnertype>, the name questions pick it by")
    files = {}
    for f in q.findall("testcases/file"):
        name = f.get("name") or ""
        # Jobe's RunSpecifier::isValidFilespec: letters, digits, '-', '_', '.'.
        if not name or not re.fullmatch(r"[A-Za-z0-9]+", name.replace("-", "").replace("_", "").replace(".", "")):
            raise jc.Fault(f"prototype.xml: support file name {name!r} is refused by Jobe")
        if f.get("encoding") != "base64" or f.get("path") != "/":
            raise jc.Fault(f"prototype.xml: {name} is not a base64 file at path /")
        files[name] = base64.b64decode("".join((f.text or "").split()), validate=True)
    return q.findtext("template") or "", files


def expand(template, answer):
    """The template as CodeRunner's Twig expands it, for what this one uses:
    STUDENT_ANSWER through the py escaper (\\ and " escaped)."""
    py = answer.replace("\\", "\\\\").replace('"', '\\"')
    text = template.replace("{{ STUDENT_ANSWER | e('py') }}", py)
    left = re.search(r"\{\{|\{%|\{#", template.replace("{{ STUDENT_ANSWER | e('py') }}", ""))
    if left:
        raise jc.Fault(f"the template uses Twig this check does not expand: {template[left.start():][:40]!r}")
    return text


def jobe_run(files, template, answer, stdin):
    """One test through CodeRunner and Jobe: (status, got, abort), status
    ACCEPTED / REJECTED, or a fault's text when CodeRunner would show a
    runtime error or a bad grader row."""
    if stdin != "" and not stdin.endswith("\n"):
        stdin += "\n"  # jobesandbox.php: a final newline is forced on
    with tempfile.TemporaryDirectory(prefix="jobe_") as run:
        for name, data in files.items():
            path = os.path.join(run, name)
            with open(path, "wb") as f:
                f.write(data)
            os.chmod(path, 0o644)  # copied by PHP's copy(): no execute bit
        with open(os.path.join(run, "__tester__.python3"), "w", encoding="utf-8") as f:
            f.write(expand(template, answer))
        # LanguageTask::runInSandbox: prog.in when the input is truthy in PHP, else /dev/null.
        stdin_path = os.devnull
        if stdin not in ("", "0"):
            stdin_path = os.path.join(run, "prog.in")
            with open(stdin_path, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(stdin)
        status, out, err = jc.run(["python3", "-BE", "__tester__.python3"], stdin=stdin_path, cwd=run)
    if err.strip():
        return f"runtime error (stderr {err[:80]!r})", "", False
    if status != 0:
        return f"runtime error (exit {status})", "", False
    try:
        row = json.loads(out.decode("utf-8"))
        fraction = float(row["fraction"])
    except (ValueError, KeyError, TypeError):
        return f"bad grader row {out[:80]!r}", "", False
    if not 0.0 <= fraction <= 1.0:
        return f"fraction {fraction} out of range", "", False
    verdict = jc.ACCEPTED if abs(fraction - 1.0) < 0.000001 else jc.REJECTED
    return verdict, str(row.get("got", "")), bool(row.get("abort", False))


def printing(data):
    """A student's Python 3 answer that prints these bytes, exactly."""
    return ("import base64, sys\n"
            f"sys.stdout.buffer.write(base64.b64decode('{base64.b64encode(data).decode()}'))\n")


def testlib_shim(argv):
    """CodeRunner's row told back in the testlib protocol, so that the
    contestant build's protocol rows hold the row's verdict and its Got to
    the checker's own texts: XML IN OUT ANS [RESULT [-appes]]. A file that
    can't be read has no CodeRunner form (a test's stdin and the student's
    output always exist): that is a FAIL here, before any run."""
    xml_path, test, output = argv[0], argv[1], argv[2]
    result = argv[4] if len(argv) > 4 else None
    try:
        data_in = pathlib.Path(test).read_bytes()
        data_out = pathlib.Path(output).read_bytes()
    except OSError:
        verdict, got, abort = jc.REJECTED, "FAIL a file can't be read", True
    else:
        template, files = load(xml_path)
        verdict, got, abort = jobe_run(files, template, printing(data_out),
                                       data_in.decode("utf-8", "surrogateescape"))
        if abort:
            got = "FAIL " + got
    if verdict not in (jc.ACCEPTED, jc.REJECTED):
        sys.stderr.write(f"not a grader row: {verdict}\n")
        return 4
    status = 3 if abort else 0 if verdict == jc.ACCEPTED else 1
    if result is None:
        sys.stderr.write(got + "\n")
        return status
    word, text = {0: ("accepted", "ok "), 1: ("wrong-answer", "wrong answer "), 3: ("fail", "FAIL ")}[status]
    message = got[len(text):] if got.startswith(text) else got
    if len(argv) > 5:
        for a, b in (("&", "&amp;"), ("<", "&lt;"), (">", "&gt;"), ('"', "&quot;")):
            message = message.replace(a, b)
        message = (f'<?xml version="1.0" encoding="windows-1251"?><result outcome = "{word}">'
                   f"{message}</result>\n")
    pathlib.Path(result).write_text(message)
    sys.stderr.write("\nSee file to check exit message\n")
    return status


def line_of(exe, test, output):
    _, _, err = jc.run([exe, test, output, os.devnull])
    return err.decode().split("\n", 1)[0]


def body(c):
    xml_path = c.file("prototype.xml")
    template, files = load(xml_path)
    for name in PROGRAMS:
        if name not in files:
            raise jc.Fault(f"prototype.xml holds no support file {name}")
        path = c.write("bin/" + name, files[name])
        path.chmod(stat.S_IRWXU)
        # The XML holds the executables the folder came with (the release's
        # bin/, or the build's judge_bin/), not others.
        for bin_dir in ("bin", "judge_bin"):
            shipped = c.folder.parent.parent / bin_dir / name
            if shipped.is_file() and shipped.read_bytes() != files[name]:
                raise jc.Fault(f"prototype.xml's {name} is not {shipped}")
    contestant = c.work / "bin" / PROGRAMS[0]
    jury = c.work / "bin" / PROGRAMS[1]

    rows = {}

    def through_coderunner(test, output, answer=None):
        answer = printing(output.read_bytes()) if answer is None else answer
        verdict, got, abort = jobe_run(files, template, answer, test.read_text())
        rows[(test, output, answer)] = got
        if verdict not in (jc.ACCEPTED, jc.REJECTED):
            return verdict
        if abort:
            return jc.FAILED if verdict == jc.REJECTED else "accepted with abort"
        return verdict

    c.fixtures("a Python 3 answer through Jobe", through_coderunner)
    # Got: the contestant's line for a verdict, the jury's reason for a
    # broken test (the author sees it when saving).
    for test, output in ((c.input, c.good), (c.input, c.bad)):
        want = line_of(contestant, test, output)
        if rows[(test, output, printing(output.read_bytes()))] != want:
            raise jc.Fault(f"Got is {rows[(test, output, printing(output.read_bytes()))]!r}, not {want!r}")
    got = rows[(c.broken, c.good, printing(c.good.read_bytes()))]
    reason = line_of(jury, c.broken, c.good).removeprefix("FAIL ")
    if got != "judge error: " + reason:
        raise jc.Fault(f"a broken test's Got is {got!r}, not the jury's reason {reason!r}")
    # A student's stderr and crash stay the student's: no stderr from the
    # template, a wrong answer, nothing of the test shown.
    noisy = "import sys\nsys.stderr.write(sys.stdin.read())\nprint('racecar')\n"
    crash = "import sys\nprint('racecar')\nsys.exit(3)\n"
    for label, answer, want in (("stderr", noisy, jc.ACCEPTED), ("crash", crash, jc.REJECTED)):
        outcome = through_coderunner(c.input, c.good, answer)
        if outcome != want:
            raise jc.Fault(f"a student answer writing on {label}: {outcome}, expected {want}")
    c.seen.append("student stderr=accepted crash=rejected")

    shim = c.write("shim/16_checker_testlib_contestant",
                   f'#!/bin/sh\nexec {sys.executable} {pathlib.Path(__file__).resolve()} --testlib-shim '
                   f'{xml_path} "$@"\n'.encode())
    shim.chmod(stat.S_IRWXU)
    c.table("rows through the template and Jobe's call, Got as the contestant's text", "protocol/testlib.*",
            {PROGRAMS[0]: shim, PROGRAMS[1]: jury})


if len(sys.argv) > 1 and sys.argv[1] == "--testlib-shim":
    sys.exit(testlib_shim(sys.argv[2:]))
jc.Check("coderunner").finish(body)
