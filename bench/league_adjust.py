#!/usr/bin/env python3
"""league_adjust.py FIELDS.json CAPTION DELTA FILE...: every player's rating CAPTION in each team
file changed by DELTA and held to 12-19, the files saved as "rivlo-dat adjust --force" saves
them, with nothing but Python's standard library, for bench/league_vs_python.sh.

Each file keeps its earlier version as FILE.bak, a second name of the earlier file made under a
temporary name and renamed into place (nothing to copy or flush, as rivlo-dat does it on Linux);
the new bytes go to a temporary name, are flushed to the disk and renamed over the file; each
folder is flushed once at the end.
"""
import json
import os
import sys


def main():
    fields_path, caption, delta = sys.argv[1:4]
    files = sys.argv[4:]
    delta = int(delta)
    with open(fields_path, encoding="utf-8") as f:
        field = next(field for field in json.load(f) if field["caption"] == caption)
    index, shift = field["number"] - 1, field["shift"]
    mask = ((1 << field["width"]) - 1) << shift
    folders = set()
    for path in files:
        with open(path, "rb") as f:
            lines = f.read().decode("cp1252").split("\r\n")[:-1]
        for i in range(5, len(lines)):
            head, rest = lines[i].split("=", 1)
            parts = rest.split(",", 3)
            numbers = [int(p) & 0xFFFFFFFF for p in parts[:3]]
            code = min(max(((numbers[index] & mask) >> shift) + delta, 0), 7)
            numbers[index] = (numbers[index] & ~mask) | (code << shift)
            numbers = [n - (1 << 32) if n & 0x80000000 else n for n in numbers]
            lines[i] = "%s=%d,%d,%d,%s" % (head, numbers[0], numbers[1], numbers[2], parts[3])
        data = ("\r\n".join(lines) + "\r\n").encode("cp1252")
        folder = os.path.dirname(path) or "."
        folders.add(folder)
        name = os.path.basename(path)
        backup = os.path.join(folder, "~" + name + ".bak.tmp")
        os.link(path, backup)
        temporary = os.path.join(folder, "~" + name + ".tmp")
        with open(temporary, "xb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(backup, path + ".bak")
        os.replace(temporary, path)
    for folder in folders:
        fd = os.open(folder, os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)


main()
