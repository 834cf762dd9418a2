# SPDX-License-Identifier: MIT
"""The input validators of the judges whose own code runs one and whose
rooms hold other checks: DMOJ, ejudge and UOJ. Same call as a room's check:

    python3 judges/validators_check.py ROOT [--tests CHECKER_TESTS]

DMOJ (dmoj/commands/validate.py): init.yml's validator: source, language
(an executor: CPP17 builds g++ -Wall SRC -DONLINE_JUDGE -O2 -lm
-march=native -std=c++17 -fmax-errors=5 -s) and type (testlib passes
`--group stN`); the test, its line ends normalised, on stdin; any status
but 0 invalid. ejudge: test_checker_cmd in serve.cfg, the program in the
problem's folder, run with the test on stdin and no argument when the
contest's settings are checked (super_html_3.c), `CMD INPUT` with it on
stdin for a contestant's own input (run_common.c: 0 valid; 1, 2, 4 and 5
a presentation error; any other status check failed). UOJ (uoj-data-lib.php,
uoj_judger.h run_validator): a hackable problem's val.cpp, built g++ -o val
val.cpp -lm -O2 -DONLINE_JUDGE when the data is synced, run on a hack's
input (and on every test with validate_input_before_test on) with it on
stdin; any status but 0 is "Invalid Input"."""

import pathlib
import shlex
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import input_tests  # noqa: E402
import judge_check as jc  # noqa: E402

DMOJ_CPP17 = ["g++", "-Wall", "-DONLINE_JUDGE", "-O2", "-lm", "-march=native", "-std=c++17", "-fmax-errors=5", "-s"]


def dmoj_normalise(data):
    """ProblemDataManager's _normalize, for a problem without binary_data."""
    if not data:
        return data
    data = data.replace(b"\r\n", b"\r").replace(b"\r", b"\n")
    return data if data.endswith(b"\n") else data + b"\n"


def dmoj(c, room):
    config = jc.load_yaml(room / "init.yml")
    v = config.get("validator") if isinstance(config, dict) else None
    if not isinstance(v, dict):
        raise jc.Fault("dmoj/init.yml: no validator: section")
    if v.get("language") != "CPP17" or v.get("type", "default") not in ("default", "testlib"):
        raise jc.Fault(f"dmoj/init.yml: validator language {v.get('language')!r}, type {v.get('type')!r}")
    files = v.get("source")
    files = [files] if isinstance(files, str) else files
    if not isinstance(files, list) or not files:
        raise jc.Fault("dmoj/init.yml: validator source is neither a file nor a list")
    for name in files:
        if not (room / name).is_file():
            raise jc.Fault(f"dmoj/init.yml: validator source {name} is not in the folder")
    exe = c.work / "dmoj-validator"
    c.build("dmoj validator (CPP17)", DMOJ_CPP17[:2] + [str(room / n) for n in files] + DMOJ_CPP17[2:]
            + ["-o", str(exe)])
    args = v.get("args_format_string") or ("--group st{batch_no}" if v.get("type") == "testlib"
                                           else "{batch_no} {case_no}")
    argv = [exe] + shlex.split(args.format(batch_no=1, case_no=1))
    input_tests.hold(c, "dmoj validate", lambda test: jc.run(argv, stdin=test)[0] == 0, dmoj_normalise)


def serve_cfg_value(path, key):
    """The last `key = value` of a serve.cfg problem section, quotes taken off."""
    value = None
    for line in path.read_text().splitlines():
        name, eq, rest = line.partition("=")
        if eq and name.strip() == key:
            value = rest.strip().strip('"')
    return value


def ejudge(c, room):
    cmd = serve_cfg_value(room / "serve.cfg", "test_checker_cmd")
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


def uoj(c, room):
    source = room / "val.cpp"
    if not source.is_file():
        raise jc.Fault("uoj: no val.cpp, which a hackable problem's data must hold")
    exe = c.work / "uoj-val"
    c.build("uoj val.cpp", ["g++", "-o", str(exe), str(source), "-lm", "-O2", "-DONLINE_JUDGE"])
    input_tests.hold(c, "uoj val", lambda test: jc.run([exe], stdin=test)[0] == 0)


def body(c):
    dmoj(c, c.folder.parent / "dmoj")
    ejudge(c, c.folder.parent / "ejudge")
    uoj(c, c.folder.parent / "uoj")


check = jc.Check("dmoj")  # the folder it starts from; ejudge's is beside it
check.name = "validators"
check.finish(body)
