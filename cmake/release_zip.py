# SPDX-License-Identifier: MIT
"""Zips one folder so that the same files give the same bytes.

    python3 release_zip.py PARENT NAME OUT.zip EPOCH

Every entry under PARENT/NAME, folders and files, in sorted order; mode 755
for folders and files with an execute bit, else 644; no owner, no extra
fields. Files with an execute bit are stamped EPOCH (UTC), every other entry
two seconds before (a zip's time steps): the programs are the newest files,
so that a judge that rebuilds a program from a newer source beside it
(ejudge) leaves it alone.
"""
import os
import sys
import time
import zipfile


def entries(parent, name):
    found = []
    for dirpath, dirnames, filenames in os.walk(os.path.join(parent, name)):
        rel = os.path.relpath(dirpath, parent)
        found.append((rel.replace(os.sep, "/") + "/", None))
        for f in filenames:
            path = os.path.join(dirpath, f)
            if os.path.islink(path) or not os.path.isfile(path):
                sys.exit("release_zip.py: not a plain file: " + path)
            found.append((os.path.join(rel, f).replace(os.sep, "/"), path))
    return sorted(found)


def main():
    parent, name, out, epoch = sys.argv[1:5]
    # A zip holds no time before 1980.
    newest = max(int(epoch), 315532802)
    program_time = time.gmtime(newest)[:6]
    other_time = time.gmtime(newest - 2)[:6]
    with zipfile.ZipFile(out, "w") as z:
        for arcname, path in entries(parent, name):
            executable = path is not None and os.stat(path).st_mode & 0o111
            info = zipfile.ZipInfo(arcname, date_time=program_time if executable else other_time)
            info.create_system = 3  # Unix, so that unzip keeps the modes
            if path is None:
                info.external_attr = (0o40755 << 16) | 0x10
                z.writestr(info, b"")
                continue
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
