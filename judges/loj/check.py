# SPDX-License-Identifier: MIT
"""LOJ: each folder is the checker entry of a problem's judge info
(checker.yml) with its file among the test data. LOJ refuses a custom
checker without compileAndRunOptions and builds it from them (g++ -std=STD
-OO -mM); the interface says the protocol: qduoj by the exit status,
domjudge as a CLICS output validator."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

FOLDERS = ("", "domjudge/", "domjudge-secret-tests/")


def check_folder(c, folder):
    info = jc.load_yaml(c.file(folder + "checker.yml"))
    checker = info.get("checker") if isinstance(info, dict) else None
    if not isinstance(checker, dict) or checker.get("type") != "custom":
        raise jc.Fault(f"{folder}checker.yml: no custom checker: {checker!r}")
    options = checker.get("compileAndRunOptions")
    if not isinstance(options, dict):
        raise jc.Fault(f"{folder}checker.yml: no compileAndRunOptions, which LOJ requires")
    if checker.get("language") != "cpp" or options.get("compiler") != "g++":
        raise jc.Fault(f"{folder}checker.yml: language {checker.get('language')}, compiler {options.get('compiler')}")
    name = checker.get("filename")
    if not isinstance(name, str) or not (c.folder / folder / name).is_file():
        raise jc.Fault(f"{folder}checker.yml names '{name}', which is not in the folder")
    std, level, bits = (str(options.get(k)) for k in ("std", "O", "m"))
    exe = c.work / ("chk-" + (folder.strip("/") or "main"))
    c.build(folder + name, ["g++", f"-std={std}", f"-O{level}", f"-m{bits}", "-o", str(exe),
                            str(c.folder / folder / name)])
    interface = checker.get("interface")
    if interface == "qduoj":
        c.fixtures(f"{folder or './'} (qduoj, -std={std} -O{level})", jc.silent_runner(exe), broken=False)
    elif interface == "domjudge":
        c.fixtures(f"{folder} (domjudge, -std={std} -O{level})", jc.kattis_runner(exe, c.work))
    else:
        raise jc.Fault(f"{folder}checker.yml: interface '{interface}'")


def body(c):
    for folder in FOLDERS:
        check_folder(c, folder)


jc.Check("loj").finish(body)
