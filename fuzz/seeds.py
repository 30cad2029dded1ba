#!/usr/bin/env python3
"""Writes the start corpus of each fuzz target from the shared xBase reference files.

usage: seeds.py FIXTURES EXPRESSIONS OUT OWN_FIXTURES
Table inputs are a 4-byte little-endian table length, the table, then its memo file; the
1000-row tables are cut to their first rows and the memo blocks those use, so that each run
stays short. Index inputs are a format letter and the index file."""
import os
import struct
import sys

fixtures, expressions, out, own = sys.argv[1:5]


def read(name):
    with open(os.path.join(fixtures, name), "rb") as f:
        return f.read()


def put(target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


for table, memo, rows in [("fox5.dbf", "fox5.fpt", None), ("fox5s.dbf", "fox5s.fpt", None),
                          ("db3memo.dbf", "db3memo.dbt", None),
                          ("fox1000.dbf", "fox1000.fpt", 12), ("clip1000.dbf", "clip1000.dbt", 12)]:
    dbf, fpt = read(table), read(memo)
    if rows:
        header = struct.unpack_from("<H", dbf, 8)[0]
        length = struct.unpack_from("<H", dbf, 10)[0]
        dbf = dbf[:header + rows * length]
        fpt = fpt[:8192]
    put("table", table, struct.pack("<I", len(dbf)) + dbf + fpt)

for index in sorted(os.listdir(fixtures)):
    kind = {".cdx": b"C", ".ntx": b"N"}.get(os.path.splitext(index)[1])
    if kind:
        put("index", index, kind + read(index))

# The shared files hold no dBase III or IV index; the engine's own test files stand in.
for index in sorted(os.listdir(own)):
    kind = {".ndx": b"D", ".mdx": b"M"}.get(os.path.splitext(index)[1])
    if kind:
        with open(os.path.join(own, index), "rb") as f:
            put("index", index, kind + f.read())

with open(expressions, "rb") as f:
    for n, line in enumerate(f.read().splitlines()):
        if line:
            put("expression", "seed%02d" % n, line)
