#!/usr/bin/env python3
"""league_import.py FIELDS.json LEAGUE.csv FOLDER: what "rivlo-dat import --teams LEAGUE.csv
--folder FOLDER" does, with nothing but Python's standard library, for bench/league_vs_python.sh.

The sheet is read with the csv module (UTF-8, with or without a byte order mark); its rows are
grouped into teams by their "File" cell; each player's cells become the three numbers of its
line by the field table that rivlo_league_tools prints (FIELDS.json), so that no code is copied
here by hand. Every file is written as durably as rivlo-dat writes it: to a temporary name,
flushed to the disk, renamed over its place; the folder is flushed once at the end. It checks
only what it must to write (a valid sheet is assumed), and writes the same bytes.
"""
import csv
import json
import os
import sys

HEADER = ("Nome Squadra", "Abbreviazione", "N° Squadra", "Descrizione")


def field_coder(field):
    """A function from a cell's text to the field's code."""
    default = field["default"]
    if field["coding"] == "list":
        items = field["items"]
        codes = field["codes"] or list(range(len(items)))
        table = dict(zip(items, codes))
        other = field["otherCode"]
        return lambda text: table.get(text or default, other)
    base, low, lenience = field["base"], field["low"], field["lenience"]
    highest = base + (1 << field["width"]) - 1

    def number(text):
        n = int(text or default)
        if (lenience == "zero" and n == 0) or (lenience == "below" and 0 <= n < low) or (
            lenience == "any" and not low <= n <= highest
        ):
            n = low
        return n - base

    return number


def signed(value):
    return value - (1 << 32) if value & 0x80000000 else value


def main():
    fields_path, sheet_path, folder = sys.argv[1:4]
    with open(fields_path, encoding="utf-8") as f:
        fields = [field for field in json.load(f) if field["coding"] != "name"]
    with open(sheet_path, encoding="utf-8-sig", newline="") as f:
        separator = ";" if ";" in f.readline() else ","
        f.seek(0)
        rows = list(csv.reader(f, delimiter=separator))
    names = rows[0]
    column = {name: i for i, name in enumerate(names)}
    coders = [(column[field["caption"]], field["number"] - 1, field["shift"], field_coder(field)) for field in fields
              if field["caption"] in column]
    name_column = column["Nome"]
    file_column = column["File"]
    header_columns = [column[name] for name in HEADER]

    teams = {}  # file name -> (header values, player lines)
    for row in rows[1:]:
        if not any(row):
            continue
        name = os.path.basename(row[file_column].replace("\\", "/"))
        team = teams.setdefault(name, ([row[c] for c in header_columns], []))
        numbers = [0, 0, 0]
        for c, number, shift, coder in coders:
            numbers[number] |= coder(row[c]) << shift
        players = team[1]
        players.append("p%d=%d,%d,%d,%s" % (len(players) + 1, signed(numbers[0]), signed(numbers[1]),
                                            signed(numbers[2]), row[name_column]))

    for name, (header, players) in teams.items():
        team_name, abbr, number, intro = header
        lines = ["[data]", "intro=" + intro, "id=n" + number, "longname=" + team_name, "shortname=" + abbr] + players
        data = ("\r\n".join(lines) + "\r\n").encode("cp1252")
        path = os.path.join(folder, name)
        temporary = os.path.join(folder, "~" + name + ".tmp")
        with open(temporary, "xb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, path)
    fd = os.open(folder, os.O_RDONLY)
    os.fsync(fd)
    os.close(fd)
    for name, (header, players) in teams.items():
        print("File creato con successo: %s (%d giocatori)" % (name, len(players)))


main()
