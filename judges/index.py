# SPDX-License-Identifier: MIT
"""The list of judges, made from each judge's page, judges/NAME/README.md.

A page opens with its licence comment, a blank line, `# TITLE`, a blank
line and its index line, one sentence that starts `Take ` and names first
the file or folder to take (`NAME/...`); its `## ` sections follow. The
README's judge index and the release README.txt's list are both made here
from those two lines, so neither can name a judge, a folder or a page that
the pages do not.

    python3 judges/index.py readme            the README's index block
    python3 judges/index.py release           the release README.txt's list
    python3 judges/index.py check README.md   fails when a page is out of form, or
                                              README.md's block is not what readme prints
                                              or ends past its line 80
    python3 judges/index.py write README.md   puts that block into README.md
    python3 judges/index.py lines FILE...     fails on a line over 100 characters
"""

import pathlib
import re
import sys
import textwrap

JUDGES = pathlib.Path(__file__).resolve().parent
SPDX = "<!-- SPDX-License-Identifier: MIT -->"
BEGIN = "<!-- made from each judge's page by: python3 judges/index.py write README.md -->"
END = "<!-- end of the judges -->"
WIDTH = 100
FIRST_SCREEN = 80  # the index is read without scrolling far
REGENERATE = "python3 judges/index.py write README.md"


def rooms():
    """Every judge's folder, with or without its page."""
    return sorted(p for p in JUDGES.iterdir() if p.is_dir() and not p.name.startswith(("_", ".")))


def shipped(room):
    """The paths inside ROOM that ship: its own files and layout.txt's."""
    paths = {str(p.relative_to(room)) for p in room.rglob("*")}
    layout = room / "layout.txt"
    if layout.is_file():
        for line in layout.read_text(encoding="utf-8").splitlines():
            if line.strip() and not line.startswith("#"):
                paths.add(line.split()[2])
    dirs = {str(pathlib.PurePosixPath(p).parent) for p in paths}
    return paths | {d for d in dirs if d != "."}


def page_faults(room):
    """What is out of form in ROOM's page, as lines; none when it is sound."""
    page = room / "README.md"
    name = room.name
    if not page.is_file():
        return [f"{name}/: no README.md"]
    text = page.read_text(encoding="utf-8")
    lines = text.split("\n")
    faults = []
    if not text.endswith("\n"):
        faults.append(f"{name}/README.md: no newline at its end")
    for n, line in enumerate(lines, 1):
        if len(line) > WIDTH:
            faults.append(f"{name}/README.md:{n}: {len(line)} characters, over {WIDTH}")
    if len(lines) < 8:
        return faults + [f"{name}/README.md: shorter than its head and a section"]
    if lines[0] != SPDX:
        faults.append(f"{name}/README.md:1: not {SPDX}")
    if lines[1] or lines[3] or lines[5]:
        faults.append(f"{name}/README.md: lines 2, 4 and 6 must be blank")
    if not re.fullmatch(r"# \S.*", lines[2]):
        faults.append(f"{name}/README.md:3: not a '# TITLE' line")
    take = lines[4]
    found = re.fullmatch(r"Take `([^`]+)`.*\.", take)
    if not found:
        faults.append(f"{name}/README.md:5: the index line must start with Take `PATH`"
                      " and end with '.'")
    else:
        path = found.group(1)
        inside = path[len(name) + 1:].rstrip("/")
        if not path.startswith(name + "/") or (inside and inside not in shipped(room)):
            faults.append(f"{name}/README.md:5: `{path}` is not in what {name}/ ships")
    if not lines[6].startswith("## "):
        faults.append(f"{name}/README.md:7: the first section ('## ') must follow the index line")
    return faults


def pages():
    """(title, index line, folder name) of every page, sorted by title."""
    found = []
    for room in rooms():
        lines = (room / "README.md").read_text(encoding="utf-8").split("\n")
        found.append((lines[2][2:], lines[4], room.name))
    return sorted(found, key=lambda page: (page[0].lower(), page[2]))


def readme_block():
    out = [BEGIN]
    for title, _, name in pages():
        out.append(f"- {title}: [{name}/](judges/{name}/README.md)")
    out.append(END)
    return "\n".join(out) + "\n"


def release_list():
    out = []
    for title, take, name in pages():
        out.append(f"  {title} (judges/{name}/README.md)")
        out += textwrap.wrap(take.replace("`", ""), 72, initial_indent="      ",
                             subsequent_indent="      ", break_on_hyphens=False)
    return "\n".join(out) + "\n"


def split_readme(text):
    """README.md's text before, in and after the block; None when it has no block."""
    begin, end = text.find(BEGIN + "\n"), text.find(END + "\n")
    if begin < 0 or end < begin:
        return None
    end += len(END) + 1
    return text[:begin], text[begin:end], text[end:]


def long_lines(path):
    text = pathlib.Path(path).read_text(encoding="utf-8")
    return [f"{path}:{n}: {len(line)} characters, over {WIDTH}"
            for n, line in enumerate(text.split("\n"), 1) if len(line) > WIDTH]


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command in ("readme", "release") and len(argv) == 2:
        faults = [f for room in rooms() for f in page_faults(room)]
        if faults:
            print("\n".join(faults), file=sys.stderr)
            return 1
        sys.stdout.write(readme_block() if command == "readme" else release_list())
        return 0
    if command in ("check", "write") and len(argv) == 3:
        faults = [f for room in rooms() for f in page_faults(room)]
        if faults:
            print("\n".join(faults), file=sys.stderr)
            return 1
        readme = pathlib.Path(argv[2])
        parts = split_readme(readme.read_text(encoding="utf-8"))
        if parts is None:
            print(f"{readme}: no judge index between {BEGIN} and {END}", file=sys.stderr)
            return 1
        if command == "write":
            readme.write_text(parts[0] + readme_block() + parts[2], encoding="utf-8")
            return 0
        if parts[1] != readme_block():
            print(f"{readme}: the judge index is not the pages'; to write it again: {REGENERATE}",
                  file=sys.stderr)
            return 1
        last = (parts[0] + parts[1]).count("\n")
        if last > FIRST_SCREEN:
            print(f"{readme}: the judge index ends on line {last}, past line {FIRST_SCREEN}",
                  file=sys.stderr)
            return 1
        print(f"{readme}: the judge index is the pages' ({len(pages())} judges,"
              f" lines up to {last})")
        return 0
    if command == "lines" and len(argv) > 2:
        faults = [f for path in argv[2:] for f in long_lines(path)]
        if faults:
            print("\n".join(faults), file=sys.stderr)
            return 1
        print(f"no line over {WIDTH} characters in {' '.join(argv[2:])}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
