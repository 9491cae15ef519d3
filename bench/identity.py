#!/usr/bin/env python3
"""Byte identity of quelmar's outputs across a change of its code.

  identity.py snapshot --quelmar BUILD/quelmar --dir DIR
  identity.py compare  --quelmar BUILD/quelmar --dir DIR

`snapshot` compiles every C program of the suite and of ../shared/svcomp
(as quelmar-check compiles them: the front end only) into DIR/modules,
gathers the suite's textual IR fixtures, runs quelmar on each module in
the modes the suite uses (the default output, --smt2, --entry with
--unwind, --unwind-check, the checks, --svcomp with --opt, --horn,
--prepared) and records a digest of everything each run writes: standard
output, standard error, the exit status and its files. Where z3 finds a
run of the bounded script within a few seconds, its model is kept in DIR,
and the --explain, --harness and --witness outputs of that model are
recorded too (the witness's creation time left out).

`compare` runs the same commands on the modules and models kept in DIR
and lists every run whose outputs differ; its exit status is 1 when one
does; runs whose outputs are the same bytes but whose exit status
changed are counted apart, by change of status. Run `snapshot` with the
binary before a change and `compare` with the one after it.
"""

import argparse
import concurrent.futures
import csv
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The same leniency as the verdicts script: old C compiles.
from verdicts import LENIENT

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
CLANG = "clang-19"
Z3 = "z3"
TIMEOUT = 120
TMP = None

# The modes: a name and quelmar's flags. ENTRY modes need a main.
PLAIN_MODES = [
    ("default", []),
    ("smt2", ["--smt2"]),
    ("smt2-ub", ["--smt2", "--check-ub", "--check-overflow"]),
]
ENTRY_MODES = [
    ("entry", ["--smt2", "--entry", "main", "--unwind", "3"]),
    ("cut", ["--smt2", "--entry", "main", "--unwind", "3", "--unwind-check"]),
    ("checks", ["--smt2", "--entry", "main", "--unwind", "2", "--check-ub",
                "--check-overflow", "--check-memory", "--malloc-may-fail"]),
    ("svcomp", ["--smt2", "--entry", "main", "--svcomp", "--opt", "O1",
                "--unwind", "4"]),
    ("svcomp-O0", ["--smt2", "--entry", "main", "--svcomp", "--opt", "O0",
                   "--unwind", "2", "--uninit", "nondet"]),
    ("horn", ["--smt2", "--entry", "main", "--svcomp", "--opt", "O1", "--horn"]),
]
# The mode whose model, when z3 finds one, is explained.
EXPLAINED = "svcomp"


def digest_run(cmd, files):
    """Runs cmd and digests what it writes: (digest, status)."""
    for f in files:
        if os.path.exists(f):
            os.unlink(f)
    try:
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
        status, out, err = r.returncode, r.stdout, r.stderr
    except subprocess.TimeoutExpired:
        return "timeout", "timeout"
    h = hashlib.sha256()
    for part in (out, err):
        h.update(len(part).to_bytes(8, "little"))
        h.update(part)
    for f in files:
        if not os.path.exists(f):
            h.update(b"<absent>")
            continue
        h.update(os.path.getsize(f).to_bytes(8, "little"))
        with open(f, "rb") as fh:
            if f.endswith(".yml"):
                h.update(re.sub(rb"creation_time: \"[^\"]*\"", b"creation_time: -", fh.read()))
            else:
                # Scripts may be gigabytes long: digest them piece by piece.
                for chunk in iter(lambda: fh.read(1 << 20), b""):
                    h.update(chunk)
        os.unlink(f)
    # The exit status apart, so that a change of status alone shows as one.
    return "%s status %s" % (h.hexdigest(), status), status


def has_main(path):
    r = subprocess.run(["llvm-nm-19", "--defined-only", path], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL)
    return any(line.split()[-1:] == [b"main"] for line in r.stdout.splitlines())


def gather_modules(d, svcomp):
    """Compiles the C programs into d/modules; returns the list of modules."""
    mods = os.path.join(d, "modules")
    os.makedirs(mods, exist_ok=True)
    jobs = []
    for path in sorted(glob.glob(os.path.join(REPO, "tests", "**", "*.ll"), recursive=True) +
                       glob.glob(os.path.join(REPO, "examples", "*.ll"))):
        jobs.append(("ll", path, []))
    for path in sorted(glob.glob(os.path.join(REPO, "tests", "**", "*.c"), recursive=True)):
        if "/fuzz/" in path or "/Inputs/" in path:
            continue
        jobs.append(("c", path, []))
    manifest = os.path.join(svcomp, "manifest.tsv")
    if os.path.exists(manifest):
        with open(manifest) as f:
            for task in csv.DictReader(f, delimiter="\t"):
                flags = ["-m64"] if task["data_model"] == "LP64" else ["-m32"]
                jobs.append(("c", os.path.join(svcomp, "tasks", task["input_file"]), flags))

    def one(job):
        kind, path, flags = job
        rel = os.path.relpath(path, os.path.dirname(REPO) if "/shared/" in path else REPO)
        name = re.sub(r"[^A-Za-z0-9_.-]", "_", rel)
        if kind == "ll":
            out = os.path.join(mods, name)
            with open(path, "rb") as src, open(out, "wb") as dst:
                dst.write(src.read())
            return out
        out = os.path.join(mods, name + ".bc")
        r = subprocess.run([CLANG, "-O1", "-Xclang", "-disable-llvm-passes", "-g", "-fno-discard-value-names",
                            "-I", os.path.join(REPO, "include"), "-emit-llvm", "-c", path, "-o", out]
                           + LENIENT + flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return out if r.returncode == 0 else None

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        return [m for m in pool.map(one, jobs) if m]


def runs_of(d, modules):
    """The runs: (key, command, output files, model to keep or None)."""
    runs = []
    for m in modules:
        base = os.path.basename(m)
        modes = PLAIN_MODES + (ENTRY_MODES if has_main(m) else [])
        for name, flags in modes:
            key = base + " " + name
            out = os.path.join(TMP, key.replace(" ", "@") + ".out")
            prep = out + ".ll"
            runs.append((key, ["QUELMAR", m, "-o", out, "--prepared", prep] + flags, [out, prep],
                         (m, flags) if name == EXPLAINED else None))
    return runs


def model_path(d, key):
    return os.path.join(d, "models", key.replace(" ", "@") + ".model")


def explain_runs(d, runs):
    """The --explain runs of every model kept in d."""
    extra = []
    for key, cmd, files, keep in runs:
        if keep is None or not os.path.exists(model_path(d, key)):
            continue
        m, flags = keep
        base = os.path.join(TMP, key.replace(" ", "@"))
        harness, witness = base + ".harness.c", base + ".witness.yml"
        extra.append((key + " explain", ["QUELMAR", m, "--explain", model_path(d, key), "--harness", harness,
                                         "--witness", witness] + flags, [harness, witness], None))
    return extra


def execute(quelmar, runs, keep_models, d):
    def one(run):
        key, cmd, files, keep = run
        cmd = [quelmar if c == "QUELMAR" else c for c in cmd]
        if keep_models and keep is not None:
            # Keep the script to ask z3 for a model after digesting it.
            r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT)
            if r.returncode == 0:
                try:
                    z = subprocess.run([Z3, "-T:5", files[0]], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       timeout=20)
                    text = z.stdout.decode(errors="replace")
                    if text.startswith("sat"):
                        with open(model_path(d, key), "w") as f:
                            f.write(text)
                except subprocess.TimeoutExpired:
                    pass
        digest, status = digest_run(cmd, files)
        return key, digest, isinstance(status, int) and status < 0

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        done = list(pool.map(one, runs))
    # A run killed by a signal (the kernel's, short of memory with many
    # large runs at once: some scripts are gigabytes) runs again alone.
    by_key = {run[0]: run for run in runs}
    return dict(one(by_key[key])[:2] if killed else (key, digest) for key, digest, killed in done)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("action", choices=["snapshot", "compare"])
    p.add_argument("--quelmar", required=True)
    p.add_argument("--dir", required=True)
    p.add_argument("--svcomp", default=os.path.join(os.path.dirname(REPO), "shared", "svcomp"))
    a = p.parse_args()
    quelmar = os.path.abspath(a.quelmar)
    d = os.path.abspath(a.dir)
    # The files of the runs go to a folder of this run's own, so that
    # compares of several builds may run at once.
    global TMP
    TMP = tempfile.mkdtemp(prefix="identity-")
    try:
        return act(a, quelmar, d)
    finally:
        shutil.rmtree(TMP, ignore_errors=True)


def act(a, quelmar, d):
    if a.action == "snapshot":
        os.makedirs(os.path.join(d, "models"), exist_ok=True)
        modules = gather_modules(d, a.svcomp)
        with open(os.path.join(d, "modules.json"), "w") as f:
            json.dump(modules, f, indent=0)
        runs = runs_of(d, modules)
        digests = execute(quelmar, runs, True, d)
        digests.update(execute(quelmar, explain_runs(d, runs), False, d))
        with open(os.path.join(d, "digests.json"), "w") as f:
            json.dump(digests, f, indent=0, sort_keys=True)
        print("identity: %d runs of %d modules recorded in %s (%d models explained)"
              % (len(digests), len(modules), d, len(explain_runs(d, runs))))
        return 0
    with open(os.path.join(d, "modules.json")) as f:
        modules = json.load(f)
    with open(os.path.join(d, "digests.json")) as f:
        before = json.load(f)
    runs = runs_of(d, modules)
    after = execute(quelmar, runs + explain_runs(d, runs), False, d)
    differ = sorted(k for k in before if after.get(k) != before[k])
    statuses = {}
    for k in differ:
        old, new = before[k].split(" status "), after.get(k, "absent status -").split(" status ")
        if old[0] == new[0]:
            statuses.setdefault("%s -> %s" % (old[-1], new[-1]), []).append(k)
        else:
            print("differs: %s (%s -> %s)" % (k, before[k][:12], after.get(k, "absent")[:12]))
    for change, keys in sorted(statuses.items()):
        print("status only: %s in %d runs (%s%s)" % (change, len(keys), ", ".join(keys[:3]),
                                                     ", ..." if len(keys) > 3 else ""))
    print("identity: %d of %d runs identical, %d in their exit status only"
          % (len(before) - len(differ), len(before), sum(len(k) for k in statuses.values())))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
