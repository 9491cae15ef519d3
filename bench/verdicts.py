#!/usr/bin/env python3
"""Verdicts of quelmar-check on SV-COMP reachability tasks (unreach-call).

For each task of a directory with a manifest.tsv (columns task, category,
expected, data_model, input_file, ...; inputs under tasks/) it runs
quelmar-check as a user would, and nothing else: the same compile steps,
flags and solver calls. The command line of a task is

  quelmar-check -m32|-m64 LENIENT -O1|-O2 TASK.c --svcomp [--unwind N]
                --timeout S --time --json [--jobs N] [--solver S]
                [--no-horn] [--replay] [--keep DIR]

-m32 for the data model ILP32 and for `-` (tasks of the old format, whose
categories were 32-bit), -m64 for LP64; LENIENT turns the errors clang makes
of old C (implicit declarations, implicit int, int-pointer conversions) back
into (silenced) warnings. A task that does not compile is tried once more
with -std=gnu89 added.

The verdict is the record quelmar-check --json prints (or, from a
quelmar-check whose --help has no --json, the first line of its output that starts
with VIOLATION, SAFE or UNKNOWN); its exit status (10, 0, 2) must agree.
The record names the engine that answered: bounded runs (a bound covering
every run, or a run found), the Horn clauses, k-induction. Against the
task's expected verdict:

  correct-true     SAFE, expected true (by the bounded questions, or
                   "SAFE (proved for all runs)" by the Horn clauses)
  correct-false    VIOLATION, expected false
  WRONG-SAFE       SAFE, expected false: the worst fault, named loudly
  WRONG-VIOLATION  VIOLATION, expected true: named loudly
  unknown          UNKNOWN, grouped by its reason
  error            no verdict: the task does not compile, quelmar failed
                   (exit status 1), quelmar-check did not end in time, or
                   its output has no verdict line

A benchmark, not a test: it prints figures, whatever the verdicts: the
classes, the classes by engine, the time to a verdict by engine (median
and worst), the unknown and errors by reason. --list adds one line per
task.

  bench/verdicts.py [--check build/quelmar-check] [--opt O1|O2]
                    [--timeout 60] [--jobs N] [--check-jobs N] [--keep DIR]
                    [--only T1,T2] [--unwind N] [--solver z3|cvc5] [--list]
                    [--no-horn] [--replay] [DIR]
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

# Errors that clang makes of old C by default; real tasks need them as
# (silenced) warnings.
LENIENT = ["-w", "-Wno-error=implicit-function-declaration",
           "-Wno-error=implicit-int", "-Wno-error=int-conversion",
           "-Wno-error=incompatible-pointer-types",
           "-Wno-error=incompatible-function-pointer-types",
           "-Wno-error=return-type", "-Wno-error=return-mismatch",
           "-Wno-error=deprecated-non-prototype"]

CLASSES = ["correct-true", "correct-false", "WRONG-SAFE", "WRONG-VIOLATION", "unknown", "error"]
MEANING = {"correct-true": "SAFE, expected true",
           "correct-false": "VIOLATION, expected false",
           "WRONG-SAFE": "SAFE, but expected false",
           "WRONG-VIOLATION": "VIOLATION, but expected true",
           "unknown": "UNKNOWN",
           "error": "no verdict"}
SHORT = {"correct-true": "ok-T", "correct-false": "ok-F", "WRONG-SAFE": "WRONG-S",
         "WRONG-VIOLATION": "WRONG-V", "unknown": "unkn", "error": "error"}
STATUS = {"VIOLATION": 10, "SAFE": 0, "UNKNOWN": 2}

# The reasons of an UNKNOWN verdict, by the words of its line.
UNKNOWN_REASONS = [
    ("no engine reached a verdict", "no engine answered"),
    ("does not follow everything a run may do", "not followed"),
    ("the module holds no warn call", "warn calls removed"),
    ("needs a bound", "needs a bound"),
    ("goes beyond the bound", "beyond the bound"),
    ("quelmar refuses the question whether the bounds", "bounds question refused"),
    ("did not answer whether the bounds", "bounds question timed out"),
    ("did not answer the warn question", "warn question timed out"),
    ("gave no answer", "solver gave no answer"),
    ("quelmar refuses", "refused"),
]


def run(cmd, timeout):
    """(status, stdout, stderr, seconds); status None after a time-out."""
    start = time.monotonic()
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        status, out, err = p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired as e:
        status, out, err = None, e.stdout or b"", e.stderr or b""
    return status, out.decode(errors="replace"), err.decode(errors="replace"), time.monotonic() - start


def normalise(message):
    """Groups messages that differ only by the names and places in them
    ('main' is kept: a loop in main is not one in a helper)."""
    text = re.sub(r"'[^']*'", lambda m: m.group(0) if m.group(0) == "'main'" else "'…'", message)
    text = re.sub(r'"[^"]*"', '"…"', text)
    text = re.sub(r"\([^()]*:\d+(:\d+)?\)", "(…)", text)
    text = re.sub(r"[%@]([-\w.$]+)", lambda m: m.group(0)[0] + "…", text)
    return text


def command(args, task, path, extra):
    flags = ["-m64"] if task["data_model"] == "LP64" else ["-m32"]
    line = [args.check] + flags + LENIENT + extra + ["-" + args.opt, path, "--svcomp",
                                                     "--timeout", "%g" % args.timeout, "--time"]
    if args.json:
        line.append("--json")
    if args.unwind is not None:
        line += ["--unwind", str(args.unwind)]
    if args.check_jobs:
        line += ["--jobs", str(args.check_jobs)]
    if args.solver:
        line += ["--solver", args.solver]
    if not args.horn:
        line.append("--no-horn")
    if args.replay:
        line.append("--replay")
    if args.keep:
        line += ["--keep", os.path.join(os.path.abspath(args.keep), args.opt, task["task"])]
    return line


def do_task(args, task, base_dir):
    """Runs quelmar-check on one task and classifies what it says."""
    path = os.path.join(base_dir, "tasks", task["input_file"])
    # quelmar-check asks at most three questions of --timeout each (the
    # Horn one gets what the others leave) and decodes a model; quelmar
    # itself may take a while on a large task.
    limit = 3 * args.timeout + 300
    r = dict(task, verdict="", engine="", reason="", detail="", seconds=0.0, horn="", replay="")
    for extra in ([], ["-std=gnu89"]):
        status, out, err, seconds = run(command(args, task, path, extra), limit)
        r["seconds"] += seconds
        if not (status == 1 and "does not compile" in out):
            break
    m = re.search(r"^time: ([0-9.]+) s", out, re.M)
    if m:
        r["seconds_said"] = float(m.group(1))
    classify(r, status, out, err, limit)
    return r


def classify(r, status, out, err, limit):
    lines = out.splitlines()
    record = None
    if lines and lines[-1].startswith("{"):
        try:
            record = json.loads(lines[-1])
        except ValueError:
            record = None
    if record is not None:
        lines = record["output"]
        r["engine"] = record.get("engine") or ""
        r["seconds_said"] = record["seconds"]
        r["record"] = record
    verdict = next((l for l in lines if l.split(":")[0].split(" ")[0] in STATUS), None)
    if status is None:
        r.update(cls="error", reason="quelmar-check did not end within %g s" % limit)
        return
    if verdict is None:
        said = next((l for l in lines if l.startswith("quelmar-check:")), "") or \
            next((l for l in err.splitlines() if l.strip()), "")
        if "does not compile" in said:
            reason = "does not compile"
            said = next((l for l in err.splitlines() if "error:" in l), said)
            said = re.sub(r"^.*?:\d+:\d+: (error: )?", "", said)
        elif "quelmar failed" in said:
            reason = "quelmar failed"
            said = next((l for l in err.splitlines() if l.strip()), said)
        else:
            reason = "no verdict (status %s)" % status
        r.update(cls="error", reason=reason, detail=said.strip())
        return
    word = verdict.split(":")[0].split(" ")[0]
    if STATUS[word] != status:
        r.update(cls="error", reason="the verdict %s with exit status %s" % (word, status), detail=verdict)
        return
    r["verdict"] = word
    horn = next((l.strip()[len("--horn: "):] for l in lines if l.strip().startswith("--horn: ")), "")
    r["horn"] = horn
    replay = next((l for l in lines if l.startswith("replay: ")), "")
    r["replay"] = replay[len("replay: "):].split(",")[0].split(" (")[0] if replay else ""
    expected_true = r["expected"] == "true"
    if word == "SAFE":
        if record is None:
            r["engine"] = "horn" if verdict.startswith("SAFE (proved for all runs)") else "bounded"
        r["cls"] = "correct-true" if expected_true else "WRONG-SAFE"
    elif word == "VIOLATION":
        if record is None:
            r["engine"] = "bounded"
        r["cls"] = "WRONG-VIOLATION" if expected_true else "correct-false"
    else:
        r["engine"] = ""
        r["cls"] = "unknown"
        r["reason"] = next((name for words, name in UNKNOWN_REASONS if words in verdict), "other")
        r["detail"] = re.sub(r"^quelmar refuses \S+: ", "", verdict[len("UNKNOWN: "):])


# --------------------------------------------------------------------------
# The report

def table(rows, head):
    widths = [max(len(str(x)) for x in col) for col in zip(head, *rows)]

    def line(row):
        return "  ".join(str(x).ljust(w) if i == 0 or i == len(row) - 1 else str(x).rjust(w)
                         for i, (x, w) in enumerate(zip(row, widths))).rstrip()
    return "\n".join([line(head)] + [line(r) for r in rows])


def horn_answer(text):
    """What --horn answered, in a word, from the second line of an UNKNOWN."""
    for words, name in (("finds a run", "run found"), ("did not answer", "timeout"),
                        ("refuses it", "refused"), ("rejects", "error"), ("z3 failed", "error"), ("not asked", "not asked"),
                        ("failed", "failed"), ("no answer", "no answer")):
        if words in text:
            return name
    return text and "other"


ENGINES = ["bounded", "horn", "k-induction"]


def seconds_of(r):
    return r.get("seconds_said", r["seconds"])


def by_engine(results):
    """The verdicts by the engine that reached them, and the seconds each
    took to a verdict (the whole check's, median and worst)."""
    answered = [r for r in results if r["engine"]]
    engines = ENGINES + sorted({r["engine"] for r in answered} - set(ENGINES))
    verdict_classes = CLASSES[:4]
    rows = [[e] + [sum(r["engine"] == e and r["cls"] == c for r in answered) for c in verdict_classes]
            for e in engines]
    print()
    print("By engine")
    print(table(rows, ["engine"] + verdict_classes))
    print()
    print("Time to a verdict, by engine")
    rows = []
    for e in engines:
        times = sorted(seconds_of(r) for r in answered if r["engine"] == e)
        if not times:
            rows.append([e, 0, "-", "-", "-"])
            continue
        middle = len(times) // 2
        median = times[middle] if len(times) % 2 else (times[middle - 1] + times[middle]) / 2
        rows.append([e, len(times), "%.1f" % median, "%.1f" % times[-1],
                     max((r for r in answered if r["engine"] == e), key=seconds_of)["task"]])
    print(table(rows, ["engine", "verdicts", "median s", "worst s", "worst task"]))


def report(args, results, wall):
    n = len(results)
    expected = collections.Counter(r["expected"] for r in results)
    by = collections.Counter(r["cls"] for r in results)
    seconds = sum(r.get("seconds_said", r["seconds"]) for r in results)
    print("quelmar-check at -%s on %d tasks (%d expected true, %d false): --svcomp%s, --timeout %g%s%s, %d jobs"
          % (args.opt, n, expected["true"], expected["false"],
             " --unwind %d" % args.unwind if args.unwind is not None else "", args.timeout,
             ", --solver " + args.solver if args.solver else "", ", --no-horn" if not args.horn else "", args.jobs))
    if args.list:
        rows = [[r["task"], r["expected"], r["verdict"] or "-", SHORT[r["cls"]],
                 r["engine"] or r["reason"] or "-", horn_answer(r["horn"]) or "-",
                 "%.1f" % r.get("seconds_said", r["seconds"])] + ([r["replay"] or "-"] if args.replay else [])
                for r in sorted(results, key=lambda r: r["task"])]
        print(table(rows, ["task", "exp", "verdict", "class", "how", "horn", "s"]
                    + (["replay"] if args.replay else [])))
        print()
    rows = []
    for cls in CLASSES:
        of = [r for r in results if r["cls"] == cls]
        if cls == "correct-true":
            how = "bounded %d, horn %d" % (sum(r["engine"] == "bounded" for r in of),
                                          sum(r["engine"] == "horn" for r in of))
            kind = sum(r["engine"] == "k-induction" for r in of)
            how += ", k-induction %d" % kind if kind else ""
        else:
            how = ""
        rows.append([cls, len(of), "%.0f" % sum(r.get("seconds_said", r["seconds"]) for r in of), how,
                     MEANING[cls]])
    rows.append(["total", n, "%.0f" % seconds, "", ""])
    print(table(rows, ["class", "tasks", "s", "how", "meaning"]))
    by_engine(results)
    for cls, title in (("unknown", "Unknown, by reason"), ("error", "Errors, by reason")):
        of = [r for r in results if r["cls"] == cls]
        if not of:
            continue
        print()
        print(title)
        groups = collections.defaultdict(list)
        for r in of:
            groups[r["reason"]].append(r)
        rows = []
        for reason, rs in sorted(groups.items(), key=lambda g: (-len(g[1]), g[0])):
            horns = collections.Counter(horn_answer(r["horn"]) for r in rs if r["horn"])
            rows.append([reason, len(rs), ", ".join("%s %d" % kv for kv in sorted(horns.items())) or "-",
                         ", ".join(sorted(r["task"] for r in rs)[:4]) + (", …" if len(rs) > 4 else "")])
        print(table(rows, ["reason", "tasks", "--horn", "tasks"]))
        if cls == "unknown":
            refused = collections.Counter(normalise(r["detail"]) for r in of if r["reason"] == "refused")
            for text, count in refused.most_common():
                print("  refused %d: %s" % (count, text))
        else:
            for r in sorted(of, key=lambda r: r["task"]):
                print("  %s: %s" % (r["task"], r["detail"] or r["reason"]))
    if args.replay:
        violations = [r for r in results if r["cls"] == "correct-false"]
        confirmed = sum(r["replay"] == "confirmed" for r in violations)
        print()
        print("replays: correct-false confirmed %d/%d" % (confirmed, len(violations)))
    for cls, what in (("WRONG-SAFE", "SAFE on a task expected false"),
                      ("WRONG-VIOLATION", "VIOLATION on a task expected true")):
        names = sorted(r["task"] for r in results if r["cls"] == cls)
        if names:
            print("!!! %s (%d): %s" % (what, len(names), ", ".join(names)))
    print()
    print("verdicts -%s: correct true %d, correct false %d, wrong SAFE %d, wrong VIOLATION %d, unknown %d, "
          "errors %d, %d tasks, %.0f s (wall %.0f s)"
          % (args.opt, by["correct-true"], by["correct-false"], by["WRONG-SAFE"], by["WRONG-VIOLATION"],
             by["unknown"], by["error"], n, seconds, wall))


def read_manifest(base_dir):
    with open(os.path.join(base_dir, "manifest.tsv")) as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip()]
    head = lines[0]
    return [dict(zip(head, l)) for l in lines[1:]]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("dir", nargs="?", default=os.path.join(REPO, "..", "shared", "svcomp"),
                   help="directory with manifest.tsv and tasks/ (default ../shared/svcomp)")
    p.add_argument("--check", default=os.path.join(REPO, "build", "quelmar-check"),
                   help="the quelmar-check to run (default build/quelmar-check)")
    p.add_argument("--opt", default="O1", choices=["O0", "O1", "O2", "O3", "Os", "Oz"],
                   help="the -O flag given to quelmar-check")
    p.add_argument("--timeout", type=float, default=60,
                   help="quelmar-check's --timeout: seconds for the engines (with --unwind, per question)")
    p.add_argument("--jobs", type=int, default=2, help="tasks at a time")
    p.add_argument("--check-jobs", type=int, metavar="N", help="quelmar-check's --jobs (its engines at a time)")
    p.add_argument("--keep", metavar="DIR", help="keep each task's files in DIR/O1/TASK (quelmar-check --keep)")
    p.add_argument("--only", help="comma-separated task names")
    p.add_argument("--unwind", type=int, metavar="N", help="quelmar-check's --unwind")
    p.add_argument("--solver", choices=["z3", "cvc5"], help="quelmar-check's --solver (default z3)")
    p.add_argument("--list", action="store_true", help="also print one line per task")
    p.add_argument("--no-horn", dest="horn", action="store_false", help="quelmar-check's --no-horn")
    p.add_argument("--replay", action="store_true", help="quelmar-check's --replay, the replays counted")
    args = p.parse_args()
    if not os.access(args.check, os.X_OK):
        sys.exit("verdicts: %s is not an executable quelmar-check" % args.check)
    # A quelmar-check of before --json is read by its lines.
    args.json = "--json" in run([args.check, "--help"], 60)[1]
    try:
        tasks = read_manifest(args.dir)
    except (OSError, IndexError) as e:
        sys.exit("verdicts: cannot read %s/manifest.tsv: %s" % (args.dir, e))
    if args.only:
        wanted = args.only.split(",")
        unknown = [w for w in wanted if w not in {t["task"] for t in tasks}]
        if unknown:
            sys.exit("verdicts: no such task: %s" % ", ".join(unknown))
        tasks = [t for t in tasks if t["task"] in wanted]
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda t: do_task(args, t, args.dir), tasks))
    report(args, results, time.monotonic() - start)
    return 0


if __name__ == "__main__":
    sys.exit(main())
