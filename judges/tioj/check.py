# SPDX-License-Identifier: MIT
"""TIOJ: spj.cpp pasted into the problem's Special Judge Code, Judge Type
"New-style special judge", compiler c++17. tioj-judge builds it
(src/tioj/tasks.cpp, GccCompileCommand) as
`/usr/bin/env g++ -std=c++17 -O2 -w [-static] -o OUT IN`, -static in strict
mode, and runs it (RunScoring) as `prog META` with stdin /dev/null, stdout to
a file and stderr dropped. META is TestdataMeta dumped by nlohmann::json;
the verdict is read by FinalizeScoring and ReadNewSpecjudgeResult
(src/tioj/submission.cpp): a non-zero exit or JSON that does not parse is a
wrong answer, "verdict" is taken by its abbreviation among the run
verdicts (AbrToVerdict(..., true): AC WA TLE MLE OLE RE SIG EE; JE and any
other is no verdict, a wrong answer on the last stage), and the message
only with message_type text or html."""

import json
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

# AbrToVerdict(str, runtime_only = true): the verdicts a special judge may give.
RUN_VERDICTS = ["AC", "WA", "TLE", "MLE", "OLE", "RE", "SIG", "EE"]


def meta_for(box, original_verdict=""):
    """TestdataMeta as TIOJ writes it: the box's files, the other keys as a
    test run fills them; nlohmann's dump sorts the keys, adds no spaces and
    writes non-ASCII text as it is."""
    meta = {
        "input_file": str(box / "td_input"),
        "answer_file": str(box / "td_output"),
        "user_output_file": str(box / "user_output"),
        "user_code_file": str(box / "code.cpp"),
        "problem_id": 16, "contest_id": None, "submission_id": 1, "submitter_id": 2,
        "submitter_name": "r\u00e9mi", "submitter_nickname": "\"q\\", "submission_time": 1767225600000000,
        "compiler": "c++17", "testdata_index": 0, "current_stage": 0, "original_verdict": original_verdict,
        "current_time_us": 1534, "message_type": "", "message": "",
        "limits": {"time_us": 1000000, "vss_kib": 262144, "rss_kib": 0, "output_kib": 65536},
        "stats": {"exit_code": 0, "real_us": 2011, "user_us": 1534, "sys_us": 0, "max_vss_kib": 5120,
                  "max_rss_kib": 3072},
    }
    return json.dumps(meta, sort_keys=True, separators=(",", ":"), ensure_ascii=False).encode()


def read_verdict(status, out):
    """ReadNewSpecjudgeResult's reading of one run: (verdict, message)."""
    if status != 0:
        return "WA", None
    try:
        # nlohmann's operator>> reads one value and leaves what follows.
        text = out.decode("utf-8")
        value, _ = json.JSONDecoder().raw_decode(text.lstrip(" \t\r\n"))
    except (UnicodeDecodeError, ValueError):
        return "WA", None
    if not isinstance(value, dict):
        return "WA", None
    verdict = value.get("verdict")
    verdict = verdict if isinstance(verdict, str) and verdict in RUN_VERDICTS else "WA"
    message = None
    if value.get("message_type") in ("text", "html") and isinstance(value.get("message"), str):
        message = value["message"][:32768]
    if verdict == "AC" and value.get("score") not in (100, "100"):
        return "odd: AC with score " + repr(value.get("score")), message
    return verdict, message


def run_tioj(c, exe, original_verdict=""):
    def judged(test, output):
        box = c.work / ("box-" + str(len(list(c.work.glob("box-*")))))
        box.mkdir()
        for name, source in (("td_input", test), ("user_output", output)):
            (box / name).write_bytes(pathlib.Path(source).read_bytes())
        (box / "td_output").write_bytes(b"zz\n")
        meta = box / "meta"
        meta.write_bytes(meta_for(box, original_verdict))
        with open(box / "output", "wb") as out:
            done = subprocess.run([str(exe), str(meta)], stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.DEVNULL, cwd=box, timeout=60, check=False)
        verdict, message = read_verdict(done.returncode, (box / "output").read_bytes())
        if not message:
            return f"odd: {verdict} with no message"
        if original_verdict:
            return verdict
        return {"AC": jc.ACCEPTED, "WA": jc.REJECTED, "EE": jc.FAILED}.get(verdict, "odd: " + verdict)
    return judged


def body(c):
    source = c.file("spj.cpp")
    box = c.work / "compile"
    box.mkdir()
    prog = {}
    for mode, extra in (("", []), (" -static", ["-static"])):
        exe = box / ("prog" + mode.replace(" -", "-"))
        c.build(f"spj.cpp (c++17{mode})",
                ["/usr/bin/env", "g++", "-std=c++17", "-O2", "-w", *extra, "-o", str(exe), str(source)])
        prog[mode] = exe
        c.fixtures(f"spj.cpp as prog, c++17 -O2{mode}", run_tioj(c, exe))
    # A run TIOJ found cut off keeps its verdict through the special judge.
    judged = run_tioj(c, prog[""], "TLE")
    seen = (judged(c.input, c.good), judged(c.input, c.bad), judged(c.broken, c.good))
    if seen != ("TLE", "TLE", "EE"):
        raise jc.Fault(f"original_verdict TLE: good, bad, broken gave {seen}, expected TLE, TLE, EE")
    c.seen.append("original_verdict TLE: good=TLE bad=TLE broken=EE")
    for mode, exe in prog.items():
        c.table(f"spj.cpp as TIOJ builds it (c++17 -O2 -w{mode})", "protocol/tioj.*:faults/output.*/tioj",
                {"16_checker_tioj": exe})


jc.Check("tioj").finish(body)
