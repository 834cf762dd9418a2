# SPDX-License-Identifier: MIT
"""DMOJ: the checker entry of init.yml, a bridged checker of type testlib
built from its files as its lang (CPP17: g++ -std=c++17 -O2
-march=native) and run `chk input output answer`: exit 0 accepted, 1
wrong answer, 3 a broken test; the user sees its standard output.

Its validator entry (dmoj/commands/validate.py): source, language (an
executor: CPP17 builds g++ -Wall SRC -DONLINE_JUDGE -O2 -lm -march=native
-std=c++17 -fmax-errors=5 -s) and type (testlib passes `--group stN`); the
test, its line ends normalised, on stdin; any status but 0 invalid."""

import pathlib
import shlex
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import input_tests  # noqa: E402
import judge_check as jc  # noqa: E402

DMOJ_CPP17 = ["g++", "-Wall", "-DONLINE_JUDGE", "-O2", "-lm", "-march=native", "-std=c++17", "-fmax-errors=5", "-s"]


def run_dmoj(exe):
    def judged(test, output):
        status, out, _ = jc.run([exe, test, output, test])
        got = {0: jc.ACCEPTED, 1: jc.REJECTED, 3: jc.FAILED}.get(status, f"odd: {status}")
        # DMOJ shows the user the standard output: a verdict without it says nothing.
        if status != 0 and not out.strip():
            return f"odd: {got} with nothing on stdout"
        return got
    return judged


def dmoj_normalise(data):
    """ProblemDataManager's _normalize, for a problem without binary_data."""
    if not data:
        return data
    data = data.replace(b"\r\n", b"\r").replace(b"\r", b"\n")
    return data if data.endswith(b"\n") else data + b"\n"


def validator(c, room):
    config = jc.load_yaml(room / "init.yml")
    v = config.get("validator") if isinstance(config, dict) else None
    if not isinstance(v, dict):
        raise jc.Fault("init.yml: no validator: section")
    if v.get("language") != "CPP17" or v.get("type", "default") not in ("default", "testlib"):
        raise jc.Fault(f"init.yml: validator language {v.get('language')!r}, type {v.get('type')!r}")
    files = v.get("source")
    files = [files] if isinstance(files, str) else files
    if not isinstance(files, list) or not files:
        raise jc.Fault("init.yml: validator source is neither a file nor a list")
    for name in files:
        if not (room / name).is_file():
            raise jc.Fault(f"init.yml: validator source {name} is not in the folder")
    exe = c.work / "dmoj-validator"
    c.build("dmoj validator (CPP17)", DMOJ_CPP17[:2] + [str(room / n) for n in files] + DMOJ_CPP17[2:]
            + ["-o", str(exe)])
    args = v.get("args_format_string") or ("--group st{batch_no}" if v.get("type") == "testlib"
                                           else "{batch_no} {case_no}")
    argv = [exe] + shlex.split(args.format(batch_no=1, case_no=1))
    input_tests.hold(c, "dmoj validate", lambda test: jc.run(argv, stdin=test)[0] == 0, dmoj_normalise)


def body(c):
    config = jc.load_yaml(c.file("init.yml"))
    checker = config.get("checker") if isinstance(config, dict) else None
    if not isinstance(checker, dict) or checker.get("name") != "bridged":
        raise jc.Fault(f"init.yml: checker is not a bridged checker: {checker!r}")
    args = checker.get("args") or {}
    files, lang, kind = args.get("files"), args.get("lang"), args.get("type")
    if lang != "CPP17" or kind != "testlib":
        raise jc.Fault(f"init.yml: lang '{lang}', type '{kind}'")
    if isinstance(files, str):
        files = [files]
    if not isinstance(files, list) or len(files) != 1:
        raise jc.Fault(f"init.yml: files {files!r}, not one source")
    source = c.file(files[0])
    exe = c.work / "chk"
    c.build(files[0], ["g++", "-std=c++17", "-O2", "-march=native", "-o", str(exe), str(source)])
    c.fixtures(f"{files[0]} (CPP17, testlib)", run_dmoj(exe))
    validator(c, c.folder)


jc.Check("dmoj").finish(body)
