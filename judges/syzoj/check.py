# SPDX-License-Identifier: MIT
"""SYZOJ: without a data.yml it takes the first of spj_cpp.cpp (C++03),
spj_cpp11.cpp and spj_cpp17.cpp that is in the data, builds it as g++
-std=STD -O2 -mx32 (here without -mx32, which this kernel may not run,
and with it only compiled, where the x32 libraries are) and runs it with no arguments in a folder holding input,
user_out, answer and code: the score on stdout, 100 or 0; exit 1 with
nothing on stdout is a judge error."""

import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

NAMES = (("spj_cpp.cpp", "c++03"), ("spj_cpp11.cpp", "c++11"), ("spj_cpp17.cpp", "c++17"))


def run_syzoj(c, exe):
    def judged(test, output):
        d = c.scratch("syzoj-run")
        shutil.copy(test, d / "input")
        shutil.copy(output, d / "user_out")
        shutil.copy(test, d / "answer")
        (d / "code").write_bytes(b"")
        status, out, _ = jc.run([exe], cwd=d)
        score = out.decode(errors="replace").strip()
        got = {(0, "100"): jc.ACCEPTED, (0, "0"): jc.REJECTED, (1, ""): jc.FAILED}.get((status, score))
        return got or f"odd: {status} '{score}'"
    return judged


def body(c):
    for folder in ("", "secret-tests/"):
        if (c.folder / folder / "data.yml").exists():
            raise jc.Fault(f"{folder}data.yml: SYZOJ would take the checker from it, not by name")
        found = [(name, std) for name, std in NAMES if (c.folder / folder / name).is_file()]
        if not found:
            raise jc.Fault(f"{folder or './'}: no spj_cpp*.cpp, SYZOJ would compare by diff")
        name, std = found[0]
        exe = c.work / ("spj-" + (folder.strip("/") or "main"))
        c.build(folder + name, ["g++", f"-std={std}", "-O2", "-o", str(exe), str(c.folder / folder / name)])
        c.fixtures(f"{folder}{name} (-std={std} -O2)", run_syzoj(c, exe))
        x32(c, folder + name, std)


def x32(c, name, std):
    """SYZOJ's own line, -mx32 and all, compiled where this machine has the
    x32 libraries (Debian's g++-multilib): warnings are errors."""
    probe = jc.subprocess.run(["g++", "-mx32", "-x", "c++", "-o", "/dev/null", "-"], input=b"int main() {}",
                              stdout=jc.subprocess.DEVNULL, stderr=jc.subprocess.DEVNULL, check=False)
    if probe.returncode != 0:
        c.seen.append(f"{name} -mx32: skipped, no x32 libraries here")
        return
    c.build(f"{name} (-mx32)", ["g++", "-mx32", f"-std={std}", "-O2", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
                                "-fsyntax-only", str(c.folder / name)])
    c.seen.append(f"{name} -mx32: compiles")


jc.Check("syzoj").finish(body)
