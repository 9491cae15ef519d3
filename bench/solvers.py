#!/usr/bin/env python3
"""z3 and cvc5 on the bounded scripts of SV-COMP tasks, in each form.

quelmar writes a definition in one of two forms (--solver): declared, a
declare-fun and an assertion that it equals its term (z3's), or defined, a
define-fun (cvc5's). For each task of a directory with a manifest.tsv (as
bench/verdicts.py reads it) this compiles the task as quelmar-check does
(by running it, through verdicts.py's command line: the same -m32/-m64,
leniency and front end), writes the bounded scripts at each --unwind, both
questions (the warn question and --unwind-check's), in each form, and gives
each script to each solver, FORMS x SOLVERS runs per script, JOBS at a
time, each with a time limit and a memory limit. For each solver and form
it prints the scripts answered (sat or unsat), the time-outs, the total
and median time of a run (a time-out counts its limit), and the time spent
reading: a run of the same script with its (check-sat) and what follows
replaced by (exit). Answers that differ between solvers or forms are named
loudly.

The size sweep writes the script of one loop unwound more and more often
and prints, per size, the script's length and each solver's read time in
each form.

A benchmark, not a test: it prints figures.

  bench/solvers.py [--quelmar build/quelmar] [--check build/quelmar-check]
                   [--only T1,T2] [--unwind 8,16] [--timeout 60] [--jobs 4]
                   [--memory-mb 3000] [--sweep 8,16,32,64,128] [--work DIR]
                   [--list] [--reuse] [--cross-sample K] [--from-table TSV]
                   [DIR]

With --work DIR and --reuse, the modules, scripts and runs already in DIR
are taken (runs.tsv is appended to); --from-table only reports a runs.tsv.
"""
import argparse
import collections
import concurrent.futures
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import types

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import verdicts  # noqa: E402

# quelmar's --solver: the form each writes.
FORMS = {"declared": "z3", "defined": "cvc5"}
SOLVERS = ("z3", "cvc5")
QUESTIONS = {"warn": [], "cut": ["--unwind-check"]}

# The loop of the size sweep: each unwinding adds a copy of its body, whose
# values chain through the iterations.
SWEEP_PROGRAM = r"""
extern unsigned __VERIFIER_nondet_uint(void);
extern void reach_error(void);
int main(void) {
  unsigned n = __VERIFIER_nondet_uint(), x = 0, y = 1;
  for (unsigned i = 0; i < n; i++) {
    x = x * 3 + (y ^ i);
    y = y + (x >> 2);
  }
  if (x == 12345u && y == 678u)
    reach_error();
  return 0;
}
"""


def limit_memory(mb):
    def set_limit():
        resource.setrlimit(resource.RLIMIT_AS, (mb << 20, mb << 20))
    return set_limit


def fp_exp(script):
    """cvc5 1.0 decides formats other than Float32 and Float64 only with
    --fp-exp, which the script's head asks for."""
    with open(script, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.startswith((";", "(set-logic")):
                return []
            if "only with --fp-exp" in line:
                return ["--fp-exp"]
    return []


def solver_command(solver, script, timeout, mb):
    """The solver's command line as quelmar-check gives it (a time limit of
    its own, and z3's memory limit)."""
    if solver == "z3":
        return ["z3", "-T:%d" % max(1, int(timeout)), "-memory:%d" % mb, script]
    return ["cvc5", "--produce-models", "--tlimit=%d" % int(timeout * 1000)] + fp_exp(script) + [script]


def run_solver(solver, script, timeout, mb):
    """(answer, seconds): sat, unsat, timeout, memory (out of it) or
    other."""
    start = time.monotonic()
    try:
        r = subprocess.run(solver_command(solver, script, timeout, mb), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=timeout + 10, preexec_fn=limit_memory(mb))
    except subprocess.TimeoutExpired:
        return "timeout", float(timeout)
    seconds = min(time.monotonic() - start, float(timeout))
    out = r.stdout[:4096].decode(errors="replace")
    first = out.split("\n", 1)[0].strip()
    if first in ("sat", "unsat"):
        return first, seconds
    if "out of memory" in out or r.stderr.startswith((b"std::bad_alloc", b"terminate called")) \
            or b"bad_alloc" in r.stderr[:4096]:
        return "memory", seconds
    if "timeout" in out or "interrupted" in out or "resourceout" in out or first == "unknown" \
            or seconds >= timeout - 0.5:
        return "timeout", float(timeout)
    return "other", seconds


def reading_copy(script, path):
    """The script up to its (check-sat), then (exit)."""
    with open(script, "rb") as src, open(path, "wb") as dst:
        for line in src:
            if line.startswith(b"(check-sat)"):
                break
            dst.write(line)
        dst.write(b"(exit)\n")


def read_seconds(solver, script, timeout, mb, tmp):
    fd, path = tempfile.mkstemp(suffix=".smt2", dir=tmp)
    os.close(fd)
    reading_copy(script, path)
    try:
        answer, seconds = run_solver(solver, path, timeout, mb)
    finally:
        os.unlink(path)
    return seconds


# --------------------------------------------------------------------------
# The scripts

def compile_task(args, task, work):
    """The task's module as quelmar-check compiles it (its --keep of a run
    that asks nothing within a second), and quelmar-check's options read
    from the same command line: (module, options) or None."""
    path = os.path.join(args.dir, "tasks", task["input_file"])
    keep = os.path.join(work, "keep")
    ns = types.SimpleNamespace(check=args.check, opt="O1", timeout=1, unwind=0, solver=None, horn=False,
                               replay=False, keep=keep, json=False, check_jobs=None)
    for extra in ([], ["-std=gnu89"]):
        line = verdicts.command(ns, task, path, extra)
        shutil.rmtree(keep, ignore_errors=True)
        status, out, _, _ = verdicts.run(line, 600)
        if not (status == 1 and "does not compile" in out):
            break
    bc = os.path.join(keep, "O1", task["task"], "prog.bc")
    if not os.path.exists(bc):
        return None
    module = os.path.join(work, "prog.bc")
    shutil.move(bc, module)
    shutil.rmtree(keep, ignore_errors=True)
    o = QUELMAR_CHECK.parse(line[1:])
    return module, ["--smt2", "--opt", o["opt"]] + o["quelmar"]


def translate(args, module, options, unwind, question, form, out):
    r = subprocess.run([args.quelmar, module, "-o", out, "--unwind", str(unwind), "--solver", FORMS[form]]
                       + QUESTIONS[question] + options, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       timeout=600)
    return r.returncode == 0


def read_table(path):
    """The runs of a runs.tsv."""
    with open(path) as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip()]
    rows = [dict(zip(lines[0], l)) for l in lines[1:] if len(l) == len(lines[0])]
    for r in rows:
        r.update(seconds=float(r["seconds"]), read=float(r["read"]), unwind=int(r["unwind"]))
    return rows


def load_quelmar_check(path):
    import importlib.machinery
    import importlib.util
    loader = importlib.machinery.SourceFileLoader("quelmar_check", path)
    spec = importlib.util.spec_from_loader("quelmar_check", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


# --------------------------------------------------------------------------
# The report

def combo_table(rows):
    """One line per solver and form: what it answered, in what time."""
    table = []
    for solver in SOLVERS:
        for form in FORMS:
            of = [r for r in rows if r["solver"] == solver and r["form"] == form]
            if not of:
                continue
            answered = [r for r in of if r["answer"] in ("sat", "unsat")]
            total = sum(r["seconds"] for r in of)
            read = sum(r["read"] for r in of)
            table.append([solver, form + (" *" if FORMS[form] == solver else ""), len(of), len(answered),
                          sum(r["answer"] == "sat" for r in of), sum(r["answer"] == "unsat" for r in of),
                          sum(r["answer"] == "timeout" for r in of), sum(r["answer"] == "memory" for r in of),
                          sum(r["answer"] == "other" for r in of),
                          "%.0f" % total, "%.2f" % statistics.median(r["seconds"] for r in of), "%.0f" % read,
                          "%.0f%%" % (100 * read / total if total else 0)])
    return verdicts.table(table, ["solver", "form", "scripts", "answered", "sat", "unsat", "timeout", "memory",
                                  "other", "total s", "median s", "read s", "read %"])


def report_runs(args, rows):
    print("%d scripts (%d tasks, --unwind %s, the warn and the cut question), each solver %g s and %d MB a run, "
          "%d at a time" % (len({r["script"] for r in rows}), len({r["task"] for r in rows}),
                            ",".join(map(str, args.unwind)), args.timeout, args.memory_mb, args.jobs))
    print(combo_table(rows))
    print("(* the form of that solver's --solver; memory: out of memory)")
    for split in ("warn", "cut"):
        parts = []
        for solver in SOLVERS:
            for form in FORMS:
                of = [r for r in rows if r["solver"] == solver and r["form"] == form and r["question"] == split]
                if of:
                    parts.append("%s %s %d/%d" % (solver, form, sum(r["answer"] in ("sat", "unsat") for r in of),
                                                  len(of)))
        print("  %s question answered: %s" % (split, ", ".join(parts)))
    # Where not every solver ran on every form: the scripts that all ran.
    runs = collections.defaultdict(set)
    for r in rows:
        runs[r["script"]].add((r["solver"], r["form"]))
    combos = {(r["solver"], r["form"]) for r in rows}
    common = {s for s, c in runs.items() if c == combos}
    if len(common) < len(runs):
        print()
        print("The %d scripts that every solver ran in every form:" % len(common))
        print(combo_table([r for r in rows if r["script"] in common]))
    # The answers of one script: they must agree.
    by = collections.defaultdict(set)
    for r in rows:
        if r["answer"] in ("sat", "unsat"):
            by[r["script"]].add(r["answer"])
    differ = sorted(s for s, a in by.items() if len(a) > 1)
    if differ:
        print("!!! answers differ between solvers or forms (%d): %s" % (len(differ), ", ".join(differ)))
    if args.list:
        for r in sorted(rows, key=lambda r: (r["script"], r["solver"], r["form"])):
            print("  %s %s %s: %s %.1f s (read %.1f s)" % (r["script"], r["solver"], r["form"], r["answer"],
                                                           r["seconds"], r["read"]))


def run_sweep(args, tmp):
    src = os.path.join(tmp, "sweep.c")
    with open(src, "w") as f:
        f.write(SWEEP_PROGRAM)
    task = {"data_model": "ILP32", "input_file": src, "task": "sweep"}
    sweep_args = types.SimpleNamespace(**vars(args))
    sweep_args.dir = tmp
    work = os.path.join(tmp, "sweep")
    os.makedirs(work, exist_ok=True)
    os.makedirs(os.path.join(tmp, "tasks"), exist_ok=True)
    shutil.copy(src, os.path.join(tmp, "tasks", "sweep.c"))
    task["input_file"] = "sweep.c"
    compiled = compile_task(sweep_args, task, work)
    if compiled is None:
        print("sweep: the loop does not compile")
        return
    module, options = compiled
    rows = []
    jobs = []
    for n in args.sweep:
        for form in FORMS:
            script = os.path.join(work, "sweep-%d.%s.smt2" % (n, form))
            if translate(args, module, options, n, "warn", form, script):
                for solver in SOLVERS:
                    jobs.append((n, form, solver, script))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        seconds = list(pool.map(lambda j: read_seconds(j[2], j[3], args.timeout, args.memory_mb, tmp), jobs))
    for (n, form, solver, script), s in zip(jobs, seconds):
        rows.append((n, form, solver, os.path.getsize(script), s))
    print()
    print("Size sweep: one loop unwound N times (the warn question), read time in s")
    table = []
    for n in args.sweep:
        line = [n]
        for form in FORMS:
            size = next((r[3] for r in rows if r[0] == n and r[1] == form), 0)
            line.append("%.0f" % (size / 1000))
            for solver in SOLVERS:
                line.append(next(("%.2f" % r[4] for r in rows if r[0] == n and r[1] == form and r[2] == solver),
                                 "-"))
        table.append(line)
    head = ["N"]
    for form in FORMS:
        head += [form + " kB"] + ["%s %s" % (s, form) for s in SOLVERS]
    print(verdicts.table(table, head))


def main():
    global QUELMAR_CHECK
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("dir", nargs="?", default=os.path.join(REPO, "..", "shared", "svcomp"),
                   help="directory with manifest.tsv and tasks/ (default ../shared/svcomp)")
    p.add_argument("--quelmar", default=os.path.join(REPO, "build", "quelmar"))
    p.add_argument("--check", default=os.path.join(REPO, "build", "quelmar-check"))
    p.add_argument("--only", help="comma-separated task names")
    p.add_argument("--unwind", default="8,16", help="the bounds, comma-separated (default 8,16)")
    p.add_argument("--timeout", type=float, default=60, help="seconds per solver run (default 60)")
    p.add_argument("--jobs", type=int, default=4, help="solver runs at a time (default 4)")
    p.add_argument("--memory-mb", type=int, default=3000, help="memory limit of a solver run (default 3000)")
    p.add_argument("--sweep", default="8,16,32,64,128", help="the bounds of the size sweep ('' for none)")
    p.add_argument("--work", help="keep the scripts and a table of the runs (runs.tsv) in DIR")
    p.add_argument("--list", action="store_true", help="also print one line per run")
    p.add_argument("--reuse", action="store_true",
                   help="with --work: take the modules and scripts already in DIR")
    p.add_argument("--from-table", metavar="TSV", help="only report the runs of a runs.tsv")
    p.add_argument("--cross-sample", type=int, default=1, metavar="K",
                   help="give each solver the other form's scripts of every K-th task only (default 1: all)")
    args = p.parse_args()
    args.unwind = [int(n) for n in args.unwind.split(",") if n]
    args.sweep = [int(n) for n in args.sweep.split(",") if n]
    if args.from_table:
        report_runs(args, read_table(args.from_table))
        return 0
    for tool in ("z3", "cvc5"):
        if shutil.which(tool) is None:
            sys.exit("solvers: %s is not installed" % tool)
    if not os.access(args.quelmar, os.X_OK) or not os.access(args.check, os.X_OK):
        sys.exit("solvers: %s or %s is not executable" % (args.quelmar, args.check))
    QUELMAR_CHECK = load_quelmar_check(args.check)
    tmp = tempfile.mkdtemp(prefix="quelmar-solvers.")
    work = args.work or tmp
    os.makedirs(work, exist_ok=True)
    start = time.monotonic()
    try:
        if os.path.exists(os.path.join(args.dir, "manifest.tsv")):
            tasks = verdicts.read_manifest(args.dir)
            if args.only:
                wanted = args.only.split(",")
                tasks = [t for t in tasks if t["task"] in wanted]

            def scripts_of(task):
                d = os.path.join(work, task["task"])
                os.makedirs(d, exist_ok=True)
                if args.reuse and os.path.exists(os.path.join(d, "options")):
                    with open(os.path.join(d, "options")) as f:
                        compiled = os.path.join(d, "prog.bc"), f.read().split()
                else:
                    compiled = compile_task(args, task, d)
                    if compiled is not None:
                        with open(os.path.join(d, "options"), "w") as f:
                            f.write(" ".join(compiled[1]))
                if compiled is None:
                    return []
                module, options = compiled
                out = []
                for n in args.unwind:
                    for question in QUESTIONS:
                        for form in FORMS:
                            script = os.path.join(d, "%s-%d.%s.smt2" % (question, n, form))
                            if args.reuse and os.path.exists(script) or \
                                    translate(args, module, options, n, question, form, script):
                                out.append((task["task"], n, question, form, script))
                return out

            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                scripts = [s for ss in pool.map(scripts_of, tasks) for s in ss]
            # Each solver in its own form first, so that a run cut short
            # has those figures; in the other form only on every K-th task
            # with --cross-sample K.
            names = [t["task"] for t in tasks]
            jobs = [(s, solver) for solver in SOLVERS for s in scripts if FORMS[s[3]] == solver]
            jobs += [(s, solver) for s in scripts for solver in SOLVERS
                     if FORMS[s[3]] != solver and names.index(s[0]) % args.cross_sample == 0]
            lock = threading.Lock()
            fields = ["task", "unwind", "question", "form", "solver", "script", "answer", "seconds", "read",
                      "bytes"]
            done = []
            path = os.path.join(work, "runs.tsv")
            if args.work and args.reuse and os.path.exists(path):
                done = read_table(path)
                have = {(r["script"], r["solver"], r["form"]) for r in done}
                jobs = [j for j in jobs if ("%s-%s-%d" % (j[0][0], j[0][2], j[0][1]), j[1], j[0][3]) not in have]
            table = open(path, "a" if done else "w") if args.work else None
            if table and not done:
                table.write("\t".join(fields) + "\n")

            def one(job):
                (task, n, question, form, script), solver = job
                answer, seconds = run_solver(solver, script, args.timeout, args.memory_mb)
                read = read_seconds(solver, script, args.timeout, args.memory_mb, tmp)
                row = {"task": task, "unwind": n, "question": question, "form": form, "solver": solver,
                       "script": "%s-%s-%d" % (task, question, n), "answer": answer, "seconds": seconds,
                       "read": read, "bytes": os.path.getsize(script)}
                if table:
                    with lock:
                        table.write("\t".join(str(row[k]) for k in fields) + "\n")
                        table.flush()
                return row

            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                rows = done + list(pool.map(one, jobs))
            if table:
                table.close()
            if rows:
                report_runs(args, rows)
            else:
                print("solvers: no script of the tasks given")
        else:
            print("solvers: %s/manifest.tsv is absent, no SV-COMP scripts" % args.dir)
        if args.sweep:
            run_sweep(args, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print()
    print("solvers: %.0f s (wall)" % (time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
