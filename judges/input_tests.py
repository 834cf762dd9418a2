# SPDX-License-Identifier: MIT
"""The test inputs every input validator is held to, for the loader checks:
the inputs of kattis-2025-09/data/invalid_input/ (each must be refused) and
of its valid_output/ and invalid_output/ cases, which are valid tests (each
must be taken), read from the same folder root as the room checked."""

import judge_check as jc


def cases(c):
    """(valid, invalid): the sorted paths of the two kinds of test input."""
    data = c.folder.parent / "kattis-2025-09" / "data"
    valid = sorted(data.glob("valid_output/*.in")) + sorted(data.glob("invalid_output/*.in"))
    invalid = sorted(data.glob("invalid_input/*.in"))
    if not valid or not invalid:
        raise jc.Fault(f"no test inputs in {data}")
    return valid, invalid


def hold(c, label, validates, normalise=None):
    """Runs validates(path), which gives True (valid), False (invalid) or a
    text saying what was odd, over every case and the check's own sound and
    broken tests. normalise(bytes) gives what the judge hands the validator
    in place of the file (DMOJ rewrites line ends): a case it changes is
    held to the validator taking the rewritten bytes, since the cases whose
    line ends it can mend have no other fault."""
    valid, invalid = cases(c)
    wanted = [(p, True) for p in valid + [c.input]] + [(p, False) for p in invalid + [c.broken]]
    taken = refused = 0
    for path, want in wanted:
        if normalise is not None:
            fixed = normalise(path.read_bytes())
            if fixed != path.read_bytes():
                path = c.write("normalised/" + path.name, fixed)
                want = True
        got = validates(path)
        if got is not True and got is not False:
            raise jc.Fault(f"{label}: {path.name}: {got}")
        if got != want:
            raise jc.Fault(f"{label}: {path.name}: {'taken' if got else 'refused'}, expected the opposite")
        taken += got
        refused += not got
    c.seen.append(f"{label}: {taken} valid tests taken, {refused} invalid refused")
