# SPDX-License-Identifier: MIT
"""Kattis's 2025-09 problem format as BAPCtools loads it: that version alone
(any other is refused), no validation: key, the one program in
output_validator/ and each file of input_validators/, built by BAPCtools'
C++ line (g++ -g -O2 -std=gnu++23 -o EXE SRC -Wall -Wfatal-errors; a
source naming bits/stdc++.h is refused) and called as it calls them: run
IN ANS FEEDBACK_DIR [args] < OUT from FEEDBACK_DIR, with case_sensitive
space_change_sensitive on the .ans files. Then every case of data/
invalid_input, invalid_output and valid_output to the outcome `bt
validate` requires; each NAME.yaml describes its case. DOMjudge builds
the output validator as in 2023-07."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

GROUPS = ("invalid_input", "invalid_output", "valid_output")


def bt_build(c, source, exe):
    if b"bits/stdc++.h" in source.read_bytes():
        raise jc.Fault(f"{source.name} names bits/stdc++.h (BAPCtools refuses it)")
    c.build(source.name, ["g++", "-g", "-O2", "-std=gnu++23", "-o", str(exe), str(source), "-Wall",
                          "-Wfatal-errors"])


def bt_output(c, exe, test, answer, output, args=()):
    """The validator's status, 43 only with a judgemessage.txt."""
    feedback = c.scratch("bt-feedback")
    status, _, _ = jc.run([exe, test, answer, feedback, *args], stdin=output, cwd=feedback)
    message = feedback / "judgemessage.txt"
    if status == 43 and not (message.is_file() and message.stat().st_size > 0):
        return "43 without judgemessage.txt"
    return str(status)


def run_bt(c, exe):
    def judged(test, output):
        got = bt_output(c, exe, test, test, output)
        return {"42": jc.ACCEPTED, "43": jc.REJECTED}.get(got, f"odd: {got}" if got.startswith("43") else jc.FAILED)
    return judged


def body(c):
    d = c.folder
    config = jc.load_yaml(c.file("problem.yaml"))
    if not isinstance(config, dict) or str(config.get("problem_format_version")) != "2025-09":
        raise jc.Fault("problem.yaml: not a 2025-09 problem.yaml")
    if "validation" in config:
        raise jc.Fault("problem.yaml: validation: key, deprecated in 2025-09")
    jc.output_limit(config, "problem.yaml")
    if (d / "output_validators").exists():
        raise jc.Fault("output_validators/, which BAPCtools ignores")
    programs = sorted((d / "output_validator").glob("*"))
    if len(programs) != 1 or programs[0].suffix != ".cpp":
        raise jc.Fault(f"output_validator/ holds {[p.name for p in programs]}, not one .cpp")
    out = c.work / "bt-output"
    bt_build(c, programs[0], out)
    inputs = []
    for n, source in enumerate(sorted((d / "input_validators").glob("*"))):
        if source.suffix != ".cpp":
            raise jc.Fault(f"input_validators/{source.name} is not a .cpp")
        inputs.append(c.work / f"bt-input-{n}")
        bt_build(c, source, inputs[-1])
    if not inputs:
        raise jc.Fault("no input validator")
    c.fixtures("output_validator (bt run)", run_bt(c, out))
    domjudge = c.work / "bt-domjudge"
    c.build("output_validator (domjudge)", ["g++", "-Wall", "-O2", "-std=gnu++20", "-o", str(domjudge),
                                            str(programs[0])])
    c.fixtures("output_validator (domjudge, gnu++20)", jc.kattis_runner(domjudge, c.work))
    args = []
    group_yaml = d / "data" / "valid_output" / "test_group.yaml"
    if group_yaml.is_file():
        group = jc.load_yaml(group_yaml) or {}
        args = group.get("output_validator_args", [])
        if isinstance(args, str):
            args = args.split()
        if not isinstance(args, list):
            raise jc.Fault(f"data/valid_output/test_group.yaml: output_validator_args {args!r}")
        args = [str(a) for a in args]
    faults, counts = [], {}
    for group in GROUPS:
        cases = sorted((d / "data" / group).glob("*.in"))
        counts[group] = len(cases)
        for test in cases:
            case = f"{group}/{test.stem}"
            if not test.stem.startswith("16_checker-"):
                faults.append(f"{case} lacks the 16_checker- prefix")
            described = test.with_suffix(".yaml")
            info = jc.load_yaml(described) if described.is_file() else None
            if not isinstance(info, dict) or not str(info.get("description") or "").strip():
                faults.append(f"{case} has no description in {case}.yaml")
            got = [f"in={jc.run([v], stdin=test)[0]}" for v in inputs]
            if group == "invalid_input":
                want = ["in=43"] * len(inputs)
            else:
                answer, output = test.with_suffix(".ans"), test.with_suffix(".out")
                if not answer.is_file() or not output.is_file():
                    faults.append(f"{case} lacks its .ans or .out")
                    continue
                got.append("ans=" + bt_output(c, out, test, answer, answer,
                                              ("case_sensitive", "space_change_sensitive")))
                valid = group == "valid_output"
                got.append("out=" + bt_output(c, out, test, answer, output, args if valid else ()))
                want = ["in=42"] * len(inputs) + ["ans=42", "out=42" if valid else "out=43"]
            if got != want:
                faults.append(f"{case}: {' '.join(got)}, expected {' '.join(want)}")
    if faults:
        raise jc.Fault("bt validate: " + "; ".join(faults))
    if not all(counts.values()):
        raise jc.Fault(f"data/: a group with no case: {counts}")
    c.seen.append(f"bt validate: {counts['invalid_input']} invalid inputs rejected, "
                  f"{counts['invalid_output']} invalid outputs rejected, "
                  f"{counts['valid_output']} valid outputs accepted (args: {' '.join(args) or 'none'})")


jc.Check("kattis-2025-09").finish(body)
