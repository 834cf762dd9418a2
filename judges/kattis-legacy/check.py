# SPDX-License-Identifier: MIT
"""Kattis's legacy problem format (problemtools, DOMjudge): problem.yaml
with validation: custom and no problem_format_version, one folder in
output_validators/ (DOMjudge flattens subfolders, so none), built by its
build script and started by its run script; and the input validator,
compiled as Kattis compiles C++."""

import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402


def body(c):
    config = jc.load_yaml(c.file("problem.yaml"))
    if not isinstance(config, dict):
        raise jc.Fault("problem.yaml is not a map")
    validation = str(config.get("validation", "")).split()
    if "custom" not in validation or "interactive" in validation:
        raise jc.Fault(f"problem.yaml: validation: {config.get('validation')!r}, not custom")
    if "problem_format_version" in config:
        raise jc.Fault("problem.yaml names a format version: not the legacy format")
    limit = jc.output_limit(config, "problem.yaml")
    if (c.folder / "output_validator").exists():
        raise jc.Fault("output_validator/ too (Found multiple custom output validators)")
    validators = sorted(p for p in (c.folder / "output_validators").glob("*") if p.is_dir())
    if len(validators) != 1:
        raise jc.Fault(f"{len(validators)} output validators in output_validators/, not one")
    v = c.work / "output-validator"
    shutil.copytree(validators[0], v)
    if any(p.is_dir() for p in v.rglob("*")):
        raise jc.Fault("output_validators/: subfolders, which DOMjudge flattens")
    for script in ("build", "run"):
        if not (v / script).is_file():
            raise jc.Fault(f"output_validators/{validators[0].name}/{script} is not there")
    c.build(f"output_validators/{validators[0].name}/build", [v / "build"])
    c.fixtures(f"output_validators/{validators[0].name} (build + run, output limit {limit} MiB)",
               jc.kattis_runner(v / "run", c.work))
    jc.clics_input_validator(c, "input_validators/palindrome")


jc.Check("kattis-legacy").finish(body)
