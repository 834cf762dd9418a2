# SPDX-License-Identifier: MIT
"""PC^2: its loader (ContestSnakeYAMLLoader) takes the validator from the
validator: section of problem.yaml alone: validatorProg is found as a
path, under the problem's output_validators/, or in the CDP's config
folder; that one file is copied into the execute folder and made
executable, and "./" and validatorCmd, split at whitespace, run there. The
output goes into the validator's stdin through a pipe, which the writer
closes after writing it all; a writer that meets a closed pipe fails the
run (Undetermined). Then 42 / 43 with judgement.txt ("accepted" in any
case, else the name of one of PC^2's judgements); any other status is
Undetermined, shown to the judges with the validator's stderr."""

import os
import pathlib
import shutil
import subprocess
import sys
import threading

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

FEEDBACK = "17XRSAM.1/"


def run_pc2(execute, cmd):
    def judged(test, output):
        for old in ("in", "ans", FEEDBACK):
            shutil.rmtree(execute / old, ignore_errors=True) if (execute / old).is_dir() else \
                (execute / old).unlink(missing_ok=True)
        shutil.copy(test, execute / "in")
        shutil.copy(test, execute / "ans")
        (execute / FEEDBACK).mkdir()
        line = cmd.replace("{:infile}", "in").replace("{:ansfile}", "ans").replace("{:feedbackdir}", FEEDBACK)
        # Runtime.exec splits the command line at whitespace.
        argv = line.split()
        argv[0] = "./" + argv[0]
        proc = subprocess.Popen(argv, cwd=execute, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        closed = []

        def write():
            try:
                proc.stdin.write(pathlib.Path(output).read_bytes())
                proc.stdin.close()
            except BrokenPipeError:
                closed.append(True)

        writer = threading.Thread(target=write)
        writer.start()
        err = proc.stderr.read()
        status = proc.wait(timeout=60)
        writer.join()
        if closed:
            return "odd: the writer failed (a closed pipe)"
        if status not in (42, 43):
            return jc.FAILED if err else "odd: Undetermined with nothing for the judges"
        details = execute / FEEDBACK / "judgementdetails.txt"
        if not details.is_file() or details.stat().st_size == 0:
            return "odd: no judgementdetails.txt"
        verdict = execute / FEEDBACK / "judgement.txt"
        # Its lines joined, trimmed.
        judgement = verdict.read_bytes().decode(errors="replace").replace("\r", "").replace("\n", "").strip() \
            if verdict.is_file() else ""
        if (status, judgement.lower()) == (42, "accepted"):
            return jc.ACCEPTED
        if (status, judgement.lower()) == (43, "no - wrong answer"):
            return jc.REJECTED
        return f"odd: {status} with judgement '{judgement}' (PC^2 records its third judgement)"
    return judged


def body(c):
    cdp = c.work / "cdp"
    problem = cdp / "palindrome"
    shutil.copytree(c.folder, problem)
    config = jc.load_yaml(problem / "problem.yaml")
    section = config.get("validator") if isinstance(config, dict) else None
    if not isinstance(section, dict):
        raise jc.Fault("problem.yaml: no validator: section")
    if section.get("use-custom-validator") is not True:
        raise jc.Fault("problem.yaml: no use-custom-validator: true")
    if section.get("use-clics-custom-validator-interface", True) is not True:
        raise jc.Fault("problem.yaml: not the CLICS interface")
    prog, cmd = section.get("validatorProg"), section.get("validatorCmd")
    if not isinstance(prog, str) or not isinstance(cmd, str) or not prog or not cmd.strip():
        raise jc.Fault(f"problem.yaml: validatorProg {prog!r}, validatorCmd {cmd!r}")
    found = next((p for p in (pathlib.Path(prog), problem / "output_validators" / prog, cdp / prog)
                  if p.is_file()), None)
    if found is None:
        raise jc.Fault(f"problem.yaml: validatorProg '{prog}' is not in the folder")
    execute = c.work / "execute"
    execute.mkdir()
    # PC^2 keeps the file's bytes, not its mode: copied, then marked executable.
    (execute / found.name).write_bytes(found.read_bytes())
    os.chmod(execute / found.name, 0o755)
    cmd = cmd.replace("{:validator}", found.name)
    judged = run_pc2(execute, cmd)
    c.fixtures(f"{found.name}, {section['validatorCmd']}", judged)
    # Answers that go on past the verdict, longer than a pipe holds.
    long_bytes = c.write("long-70000", b"x" * 70000)
    long_token = c.write("long-token", b"acrerca" + b"z" * 200000)
    got = (judged(c.input, long_bytes), judged(c.input, long_token))
    if got != (jc.REJECTED, jc.ACCEPTED):
        raise jc.Fault(f"answers past a pipe's size: 70,000 bytes={got[0]} long token={got[1]}")
    c.seen.append("answers past a pipe's size: 70,000 bytes=rejected long token=accepted, no closed pipe")


jc.Check("pc2").finish(body)
