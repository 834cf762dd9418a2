# SPDX-License-Identifier: MIT
"""DMOJ: the checker entry of init.yml, a bridged checker of type testlib
built from its files as its lang (CPP17: g++ -std=c++17 -O2
-march=native) and run `chk input output answer`: exit 0 accepted, 1
wrong answer, 3 a broken test; the user sees its standard output."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def run_dmoj(exe):
    def judged(test, output):
        status, out, _ = jc.run([exe, test, output, test])
        got = {0: jc.ACCEPTED, 1: jc.REJECTED, 3: jc.FAILED}.get(status, f"odd: {status}")
        # DMOJ shows the user the standard output: a verdict without it says nothing.
        if status != 0 and not out.strip():
            return f"odd: {got} with nothing on stdout"
        return got
    return judged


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


jc.Check("dmoj").finish(body)
