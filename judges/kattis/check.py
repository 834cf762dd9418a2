# SPDX-License-Identifier: MIT
"""Kattis's 2023-07 problem format: problem.yaml names that version and has
no validation: key (refused in it); output_validator/ alone says the
validator is custom. Kattis compiles its one .cpp itself (g++ -g -O2
-std=gnu++23 -static), DOMjudge with its own flags (g++ -Wall -O2
-std=gnu++20); both call it as a CLICS output validator. The input
validator is compiled as Kattis compiles C++."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def body(c):
    config = jc.load_yaml(c.file("problem.yaml"))
    if not isinstance(config, dict) or not str(config.get("problem_format_version", "")).startswith("2023-07"):
        raise jc.Fault("problem.yaml: not a 2023-07 problem.yaml")
    if "validation" in config:
        raise jc.Fault("problem.yaml: validation: key, refused in 2023-07")
    jc.output_limit(config, "problem.yaml")
    if (c.folder / "output_validators").exists():
        raise jc.Fault("output_validators/ too (Found multiple custom output validators)")
    sources = sorted((c.folder / "output_validator").glob("*.cpp"))
    if len(sources) != 1:
        raise jc.Fault(f"output_validator/ holds {len(sources)} .cpp files, not one")
    for label, flags in (("kattis, gnu++23 -static", ["-g", "-O2", "-std=gnu++23", "-static"]),
                         ("domjudge, gnu++20", ["-Wall", "-O2", "-std=gnu++20"])):
        exe = c.work / label.split(",")[0]
        c.build(f"output_validator/{sources[0].name} ({label})", ["g++", *flags, "-o", str(exe), str(sources[0])])
        c.fixtures(f"output_validator ({label})", jc.kattis_runner(exe, c.work))
    jc.clics_input_validator(c, "input_validators")


jc.Check("kattis").finish(body)
