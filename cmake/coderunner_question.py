# SPDX-License-Identifier: MIT
"""Writes the CodeRunner prototype: one Moodle XML question that a question
author imports into a question bank, holding the per-test template and two
built checkers as support files (base64, as Moodle's XML format stores
files). Run by the build on the executables it made, so the release's file
holds the release's own programs; the same inputs give the same bytes.

    python3 coderunner_question.py TEMPLATE BIN_DIR VERSION OUTPUT
"""

import base64
import pathlib
import sys

# The question type's name in the author's list of types.
TYPE = "letter_palindrome_python3"
FILES = ("16_checker_testlib_contestant", "16_checker_testlib")

QUESTION_TEXT = (
    "<p>Prototype for the letter-count palindrome task (16_checker {version}). "
    "The student answers with a Python 3 program; each test gives the 26 counts on its "
    "standard input. The checker judges the program's output: the Got column shows its "
    "line for the student, and a broken test shows the jury's reason when the question "
    "is saved.</p>"
)


def cdata(text):
    if "]]>" in text:
        sys.exit("coderunner_question.py: the template holds ]]>, which CDATA can't")
    return "<![CDATA[" + text + "]]>"


def field(name, value):
    return f"    <{name}>{value}</{name}>\n"


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    template = pathlib.Path(argv[1]).read_text(encoding="utf-8")
    bin_dir = pathlib.Path(argv[2])
    version = argv[3]
    out = pathlib.Path(argv[4])
    text = QUESTION_TEXT.format(version=version)

    x = '<?xml version="1.0" encoding="UTF-8"?>\n<quiz>\n  <question type="coderunner">\n'
    x += f"    <name>\n      <text>PROTOTYPE_{TYPE}</text>\n    </name>\n"
    x += f'    <questiontext format="html">\n      <text>{cdata(text)}</text>\n    </questiontext>\n'
    x += '    <generalfeedback format="html">\n      <text></text>\n    </generalfeedback>\n'
    for name, value in [
        ("defaultgrade", "1.0000000"), ("penalty", "0.0000000"), ("hidden", "0"), ("idnumber", ""),
        ("coderunnertype", TYPE),
        ("prototypetype", "2"),  # user-defined prototype
        ("allornothing", "1"), ("penaltyregime", "0"), ("precheck", "0"), ("hidecheck", "0"),
        ("showsource", "0"), ("answerboxlines", "18"), ("answerpreload", ""), ("globalextra", ""),
        ("useace", "1"), ("resultcolumns", ""),
    ]:
        x += field(name, value)
    x += field("template", cdata(template))
    for name, value in [
        ("iscombinatortemplate", "0"), ("allowmultiplestdins", "0"), ("answer", ""),
        ("validateonsave", "1"), ("testsplitterre", ""), ("language", "python3"), ("acelang", "python3"),
        ("sandbox", ""), ("grader", "TemplateGrader"), ("cputimelimitsecs", ""), ("memlimitmb", ""),
        ("sandboxparams", ""), ("templateparams", ""), ("hoisttemplateparams", "1"),
        ("extractcodefromjson", "1"), ("templateparamslang", "None"), ("templateparamsevalpertry", "0"),
        ("templateparamsevald", ""), ("twigall", "0"), ("uiplugin", "ace"), ("uiparameters", ""),
        ("attachments", "0"), ("attachmentsrequired", "0"), ("maxfilesize", "10240"),
        ("filenamesregex", ""), ("filenamesexplain", ""), ("displayfeedback", "1"), ("giveupallowed", "0"),
        ("prototypeextra", ""),
    ]:
        x += field(name, value)
    x += "    <testcases>\n"
    for name in FILES:
        data = base64.b64encode((bin_dir / name).read_bytes()).decode("ascii")
        x += f'<file name="{name}" path="/" encoding="base64">{data}</file>\n'
    x += "    </testcases>\n  </question>\n</quiz>\n"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(x.encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv)
