"""Runs quelmar over a table of command lines, each in a fresh directory.

Rows come from lines of the table file that start with "ROW:" and hold a JSON
object: "args" (the argument list), and what must come of it: "stdout"
(exact text, or "prefix" for its beginning), "status", and "files", the names
that exist in the directory afterwards besides the two inputs. The inputs are
"good", a valid module, and "bad", which is not a module, so a successful run
shows which of them was read.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import solve  # noqa: E402

tool, table, good = sys.argv[1], sys.argv[2], sys.argv[3]
failures = 0
rows = 0
for line in open(table, encoding="utf-8"):
    if not line.startswith(("ROW:", "# ROW:")):
        continue
    row = json.loads(line.split("ROW:", 1)[1])
    rows += 1
    with tempfile.TemporaryDirectory() as d:
        with open(good, "rb") as src, open(os.path.join(d, "good"), "wb") as dst:
            dst.write(src.read())
        with open(os.path.join(d, "bad"), "wb") as f:
            f.write(b"this is not a module\n")
        r = subprocess.run([tool] + row["args"], cwd=d, capture_output=True)
        out = r.stdout.decode("utf-8", "replace")
        files = sorted(set(os.listdir(d)) - {"good", "bad"})
        problems = []
        if "stdout" in row and out != row["stdout"]:
            problems.append("stdout %r, expected %r" % (out, row["stdout"]))
        if "prefix" in row and not out.startswith(row["prefix"]):
            problems.append("stdout %r, expected to start with %r" % (out, row["prefix"]))
        if r.returncode != row["status"]:
            problems.append("status %d, expected %d" % (r.returncode, row["status"]))
        if files != sorted(row.get("files", [])):
            problems.append("files %r, expected %r" % (files, row.get("files", [])))
        for f in files:
            # Every SMT-LIB 2 script the suite writes goes to both solvers.
            path = os.path.join(d, f)
            with open(path, "rb") as out_file:
                script = out_file.read(10) == b"; quelmar "
            if script and not solve.solve(path):
                problems.append("solvers reject %s" % f)
        for p in problems:
            failures += 1
            print("FAIL %s: %s" % (json.dumps(row["args"]), p))
print("%d rows, %d failures" % (rows, failures))
sys.exit(1 if failures or not rows else 0)
