#!/usr/bin/env python3
"""breko test --format csv read back as a spreadsheet reads it: UTF-8 with a byte order mark,
RFC 4180 quoting, one row per pupil. Usage: csv_read_back.py BREKO CLASS_FOLDER"""
import csv
import io
import subprocess
import sys

breko, folder = sys.argv[1], sys.argv[2]
run = subprocess.run([breko, "test", "--format", "csv", "GANGE.TST", "GANGE1.BRK", "GANGE2.BRK",
                      "LANG.BRK"], cwd=folder, capture_output=True, check=False)
assert run.returncode == 6, run
assert run.stdout.startswith(b"\xef\xbb\xbf"), run.stdout[:10]
rows = list(csv.reader(io.StringIO(run.stdout.decode("utf-8-sig"), newline="")))
assert rows[0] == ["fil", "point", "maks", "bestået", "tilfælde", "første fejl"], rows[0]
assert rows[1] == ["GANGE1.BRK", "6", "6", "3", "3", ""], rows[1]
assert rows[2] == ["GANGE2.BRK", "0", "6", "3", "3", "bruger MULT, som er forbudt"], rows[2]
# A message holding quotes and commas comes back whole.
assert rows[3][0] == "LANG.BRK" and rows[3][5].startswith(
    'kan ikke assembleres: 9:24: ":" eller "=" forventet; advarsel: Lange linier'), rows[3]
assert len(rows) == 4, rows
print("ok")
