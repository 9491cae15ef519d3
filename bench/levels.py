#!/usr/bin/env python3
"""Scripts of SV-COMP tasks at two optimisation levels: sizes and solver times.

For each task of a directory with a manifest.tsv (as bench/verdicts.py
reads it) it compiles the program as quelmar-check does (clang-19's front
end of -O1, no passes, -m32 or -m64 and the lenient flags of verdicts.py),
translates it with each quelmar given and each --opt level
(quelmar --smt2 --svcomp --opt LEVEL --unwind N), and asks z3 (and cvc5
with --cvc5) for the warn question under a memory limit. A benchmark, not
a test: it prints one line per task and script, and totals.

  bench/levels.py --quelmar NAME=PATH [--quelmar NAME=PATH ...]
                  [--levels O0,O1] [--unwind 8] [--timeout 20] [--jobs 4]
                  [--only T1,T2] [--cvc5] [--keep DIR] [DIR]
"""
import argparse
import concurrent.futures
import hashlib
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from verdicts import LENIENT  # noqa: E402

MEMORY = 3_000_000 * 1024  # bytes of address space per process


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))


def run(cmd, timeout):
    start = time.monotonic()
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout,
                           preexec_fn=limited)
        status, out = p.returncode, p.stdout.decode(errors="replace")
    except subprocess.TimeoutExpired:
        status, out = None, ""
    return status, out, time.monotonic() - start


def answer(status, out):
    first = out.split("\n", 1)[0].strip()
    if first in ("sat", "unsat"):
        return first
    return "timeout" if status is None or "timeout" in out or "unknown" in first else "error"


def solve(solver, script, timeout):
    if solver == "z3":
        cmd = ["z3", "-T:%d" % timeout, "-memory:3000", script]
    else:
        cmd = ["cvc5", "--tlimit=%d" % (timeout * 1000), script]
    status, out, seconds = run(cmd, timeout + 10)
    return answer(status, out), seconds


def compile_task(task, path, work):
    bc = os.path.join(work, task["task"] + ".bc")
    flags = ["-m64"] if task["data_model"] == "LP64" else ["-m32"]
    for extra in ([], ["-std=gnu89"]):
        cmd = ["clang-19", "-O1", "-Xclang", "-disable-llvm-passes", "-g", "-fno-discard-value-names",
               "-I", os.path.join(REPO, "include"), "-emit-llvm", "-c", path, "-o", bc] + flags + LENIENT + extra
        if subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return bc
    return None


def translate(quelmar, bc, level, unwind, out):
    cmd = [quelmar, bc, "--smt2", "--svcomp", "--opt", level, "--unwind", str(unwind), "-o", out]
    status, _, seconds = run(cmd, 600)
    return status == 0, seconds


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("dir", nargs="?", default=os.path.join(REPO, "..", "shared", "svcomp"))
    p.add_argument("--quelmar", action="append", required=True, metavar="NAME=PATH")
    p.add_argument("--levels", default="O0,O1")
    p.add_argument("--unwind", type=int, default=8)
    p.add_argument("--timeout", type=int, default=20)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--only")
    p.add_argument("--cvc5", action="store_true", help="ask cvc5 too")
    p.add_argument("--keep", metavar="DIR", help="keep the scripts in DIR")
    args = p.parse_args()
    builds = [q.split("=", 1) for q in args.quelmar]
    levels = args.levels.split(",")
    solvers = ["z3"] + (["cvc5"] if args.cvc5 else [])
    with open(os.path.join(args.dir, "manifest.tsv")) as f:
        rows = [l.rstrip("\n").split("\t") for l in f if l.strip()]
    tasks = [dict(zip(rows[0], r)) for r in rows[1:]]
    if args.only:
        keep = set(args.only.split(","))
        tasks = [t for t in tasks if t["task"] in keep]
    work = args.keep or tempfile.mkdtemp(prefix="levels-")
    os.makedirs(work, exist_ok=True)
    # Scripts first (one process each), then the solver questions, the same
    # script asked once.
    jobs = []
    for t in tasks:
        bc = compile_task(t, os.path.join(args.dir, "tasks", t["input_file"]), work)
        for name, quelmar in builds:
            for level in levels:
                jobs.append((t, bc, name, quelmar, level))

    def script_of(job):
        t, bc, name, quelmar, level = job
        if bc is None:
            return None
        out = os.path.join(work, "%s.%s.%s.smt2" % (t["task"], name, level))
        ok, _ = translate(quelmar, bc, level, args.unwind, out)
        return out if ok else None

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        scripts = list(pool.map(script_of, jobs))
    digests, asked = {}, {}
    for s in scripts:
        if s:
            with open(s, "rb") as f:
                digests[s] = hashlib.sha256(f.read()).hexdigest()
    questions = sorted({(digests[s], solver): s for s in scripts if s for solver in solvers}.items())

    def ask(item):
        (digest, solver), script = item
        return (digest, solver), solve(solver, script, args.timeout)

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        asked = dict(pool.map(ask, questions))
    totals = {}
    print("task\tbuild\tlevel\tbytes\t" + "\t".join("%s\t%s-s" % (s, s) for s in solvers))
    for job, s in zip(jobs, scripts):
        t, _, name, _, level = job
        if not s:
            print("%s\t%s\t%s\tno script" % (t["task"], name, level))
            continue
        size = os.path.getsize(s)
        cols = []
        tot = totals.setdefault((name, level), {"bytes": 0, "scripts": 0})
        tot["bytes"] += size
        tot["scripts"] += 1
        for solver in solvers:
            a, sec = asked[(digests[s], solver)]
            cols += [a, "%.2f" % sec]
            tot[solver + "-" + a] = tot.get(solver + "-" + a, 0) + 1
            if a != "timeout":
                tot[solver + "-s"] = tot.get(solver + "-s", 0.0) + sec
        print("%s\t%s\t%s\t%d\t%s" % (t["task"], name, level, size, "\t".join(cols)))
    for (name, level), tot in sorted(totals.items()):
        print("total %s %s: %s" % (name, level, ", ".join(
            "%s %s" % (k, ("%.1f" % v) if isinstance(v, float) else v) for k, v in sorted(tot.items()))))


if __name__ == "__main__":
    main()
