# SPDX-License-Identifier: MIT
"""Hydro: each folder is a problem's config.yaml with its checker among the
test data files. Hydro reads checker_type and checker (a file name, or a
map whose file it keeps and whose lang it drops), takes the language from
the file name's last dot-part or last two ('@' counts as a dot), builds
it by that language's line and judges by the checker type's protocol."""

import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import judge_check as jc  # noqa: E402

# Hydro's language lines for C++, the source foo.cc and the program foo.
LANGUAGES = {
    "cc": ["g++", "-Wall", "-std=c++14", "-o", "foo", "foo.cc", "-lm"],
    "cc.cc17o2": ["g++", "-Wall", "-std=c++17", "-o", "foo", "foo.cc", "-lm", "-O2"],
}
FOLDERS = ("qduoj", "testlib", "kattis", "testlib-secret-tests", "kattis-secret-tests")


def language(name):
    parts = name.replace("@", ".").split(".")
    for lang in (parts[-1], ".".join(parts[-2:])):
        if len(parts) > 1 and lang in LANGUAGES:
            return lang
    return None


def check_folder(c, folder):
    config = jc.load_yaml(c.file(f"{folder}/config.yaml"))
    if not isinstance(config, dict):
        raise jc.Fault(f"{folder}/config.yaml is not a map")
    checker, kind = config.get("checker"), config.get("checker_type")
    if isinstance(checker, dict):
        checker = checker.get("file")
    if not isinstance(checker, str) or not (c.folder / folder / checker).is_file():
        raise jc.Fault(f"{folder}/config.yaml names '{checker}', which is not in the folder")
    lang = language(checker)
    if lang is None:
        raise jc.Fault(f"{folder}: no language in the name {checker}")
    d = c.scratch("hydro-" + folder)
    shutil.copy(c.folder / folder / checker, d / "foo.cc")
    c.build(f"{folder}/{checker}", LANGUAGES[lang], cwd=d)
    exe = d / "foo"
    runners = {"qduoj": (jc.silent_runner(exe), False), "testlib": (jc.testlib_runner(exe), True),
               "kattis": (jc.kattis_runner(exe, c.work), True)}
    if kind not in runners:
        raise jc.Fault(f"{folder}/config.yaml: checker_type '{kind}'")
    runner, broken = runners[kind]
    c.fixtures(f"{folder} ({kind}, {lang})", runner, broken)


def body(c):
    for folder in FOLDERS:
        check_folder(c, folder)


jc.Check("hydro").finish(body)
