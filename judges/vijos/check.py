# SPDX-License-Identifier: MIT
"""Vijos (jd4): judge.cc named by each case's `judge:` key in the test
data's config.yaml. jd4 (jd4/case.py, read_yaml_cases) takes the judge's
language from its file's extension, builds it by examples/langs.yaml's `cc`
entry, `g++ -O2 -Wall -std=c++11 -o /out/foo /in/foo.cc -lm`, and runs it
(CustomJudgeCase.judge) as `foo` with no arguments: standard input the
contestant's output (a FIFO the contestant's program writes into), file
descriptor 3 the test input with CRs removed (another FIFO), stdout and
stderr FIFOs; 1 s of CPU and 256 MiB. A non-zero exit or a limit is a
System Error (8) before anything else; then the contestant's own memory,
time and run-time faults; then `status, score = map(int, stdout.split())`
(jd4/status.py: 1 Accepted, 2 Wrong Answer, 8 System Error)."""

import os
import pathlib
import resource
import subprocess
import sys
import threading

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

CHUNK_SIZE = 32768
JUDGE_CPU_SECONDS = 1
JUDGE_MEMORY_BYTES = 268435456


def feed(path, data, cut):
    """jd4's do_input: opens the FIFO for writing, writes the bytes, and
    takes a reader that has gone as the end; for the contestant's output a
    closed pipe is the contestant's program killed, a Runtime Error."""
    try:
        with open(path, "wb") as dst:
            for at in range(0, len(data), CHUNK_SIZE):
                dst.write(data[at:at + CHUNK_SIZE])
    except BrokenPipeError:
        cut.append(path.name)


def limits():
    resource.setrlimit(resource.RLIMIT_CPU, (JUDGE_CPU_SECONDS, JUDGE_CPU_SECONDS))
    resource.setrlimit(resource.RLIMIT_AS, (JUDGE_MEMORY_BYTES, JUDGE_MEMORY_BYTES))


def run_vijos(c, exe):
    def judged(test, output):
        box = c.work / ("in-" + str(len(list(c.work.glob("in-*")))))
        box.mkdir()
        extra, stdin = box / "extra", box / "stdin"
        os.mkfifo(extra)
        os.mkfifo(stdin)
        cut = []
        writers = [threading.Thread(target=feed, args=(extra, pathlib.Path(test).read_bytes().replace(b"\r", b""), cut)),
                   threading.Thread(target=feed, args=(stdin, pathlib.Path(output).read_bytes(), cut))]
        for w in writers:
            w.start()
        # As _handle_execute sets the judge up: stdin and fd 3 opened from
        # their FIFOs, then exec with no arguments.
        done = subprocess.run(["bash", "-c", 'exec "$0" 3<"$1" <"$2"', str(exe), str(extra), str(stdin)],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=limits, timeout=60,
                              check=False)
        for w in writers:
            w.join()
        if "stdin" in cut:
            return "odd: the contestant met a closed pipe (Runtime Error)"
        if done.returncode != 0:
            return jc.FAILED
        try:
            status, score = map(int, done.stdout.split())
        except ValueError:
            return f"odd: jd4 can't parse {done.stdout!r}"
        if status == 1 and score == 100:
            return jc.ACCEPTED
        if status == 2 and score == 0:
            return jc.REJECTED
        return f"odd: {status} {score}"
    return judged


def body(c):
    source = c.file("judge.cc")
    box = c.work / "compile"
    (box / "in").mkdir(parents=True)
    (box / "out").mkdir()
    (box / "in" / "foo.cc").write_bytes(source.read_bytes())
    exe = box / "out" / "foo"
    argv = ["g++", "-O2", "-Wall", "-std=c++11", "-o", str(exe), str(box / "in" / "foo.cc"), "-lm"]
    c.build("judge.cc (jd4's cc)", argv)
    # jd4 shows the build's messages with the case's System Error: a warning is a fault here.
    said = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False).stdout
    if said.strip():
        raise jc.Fault("judge.cc: jd4's build warns:\n" + said.decode(errors="replace")[:2000])
    judged = run_vijos(c, exe)
    c.fixtures("judge.cc as foo (C++11 -O2, fd 3 and stdin FIFOs)", judged)
    # A long answer whose verdict is known early: read to its end all the same.
    long_bad = c.write("long_bad", b"racecra" + b"a" * 3000000 + b"\n")
    long_good = c.write("long_good", b"racecar\n" + b"z" * 3000000)
    seen = (judged(c.input, long_good), judged(c.input, long_bad), judged(c.broken, long_bad))
    if seen != (jc.ACCEPTED, jc.REJECTED, jc.FAILED):
        raise jc.Fault(f"3,000,000-byte answers: {seen}")
    c.seen.append("3,000,000-byte answers piped: accepted rejected failed, none cut")
    c.table("judge.cc as jd4 builds it", "protocol/vijos.*:faults/output.*/vijos", {"16_checker_vijos": exe})


jc.Check("vijos").finish(body)
