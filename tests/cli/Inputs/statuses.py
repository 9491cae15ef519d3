"""Runs quelmar over a table of failures and checks the exit status of each.

Rows come from lines of the table file that start with "# CASE:" and hold a
JSON object: "args" (the argument list, run in the directory given, with
"-o out" added unless the row names an output), "status", and "says", a
text that the first line quelmar writes must hold (absent: no line at all).
A run that fails leaves no output file behind.
"""
import json
import os
import subprocess
import sys

tool, table, directory = sys.argv[1], sys.argv[2], sys.argv[3]
rows = failures = 0
for line in open(table, encoding="utf-8"):
    if not line.startswith("# CASE:"):
        continue
    row = json.loads(line.split("CASE:", 1)[1])
    rows += 1
    args = row["args"] + ([] if "-o" in row["args"] else ["-o", "out"])
    output = os.path.join(directory, args[args.index("-o") + 1])
    if os.path.exists(output):
        os.remove(output)
    r = subprocess.run([tool] + args, cwd=directory, capture_output=True, text=True)
    said = [l for l in (r.stdout + r.stderr).splitlines() if l.strip()]
    problems = []
    if r.returncode != row["status"]:
        problems.append("status %d, expected %d" % (r.returncode, row["status"]))
    if "says" in row and not (said and row["says"] in said[0]):
        problems.append("first line %r, expected it to hold %r" % (said[:1], row["says"]))
    if "says" not in row and said:
        problems.append("said %r, expected nothing" % said[:1])
    if r.returncode != 0 and os.path.exists(output):
        problems.append("the output is left behind")
    for p in problems:
        failures += 1
        print("FAIL %s: %s" % (json.dumps(row["args"]), p))
print("%d rows, %d failures" % (rows, failures))
sys.exit(1 if failures or not rows else 0)
