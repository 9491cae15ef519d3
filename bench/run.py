#!/usr/bin/env python3
"""Measures quelmar against LLVM's own tools on the same generated modules.

For each size it runs, after one warm-up round and then --runs rounds,
each tool once a round in turn (so that a change in the machine's load
falls on all of them alike): quelmar (default output and --smt2),
llvm-dis-19 on the same bitcode (the reference for reading and printing a
module) and opt-19 -passes=verify,lower-invoke,simplifycfg -disable-output
(the part of quelmar's pipeline that LLVM does). It prints median wall time
and peak memory of each, the ratios against opt and llvm-dis, and quelmar's time per
instruction; then the stress shapes, the growth of the default output and
the cost of inlining with --entry.

The unwinding section translates one generated loop (a 20-instruction body
on a loop-carried value, its count an input, a warn after it) with
--smt2 --unwind N for N = 0, 10, 100, 1000, 10000, and prints per N the
median wall and CPU time, peak memory, script bytes and the instructions of
the module as translated (--prepared), the time and bytes per copy of the
body ((figure at N - figure at N=0) / N) and their ratios to those at
N=1000, which should stay near 1; then z3's and cvc5's time and answer on
each script (one run each, --solver-timeout seconds at most; a solver that
timed out is not run on the larger N, one that is not installed is not
run); then the same for a nest of three loops at --unwind 20 (8,000 copies
of the innermost body). Its default run takes about 4 minutes, most of it
solvers that time out.

The memory section translates one block of S stores and S loads of a
global array (half of them at constant indices, half at indices that depend
on an input; the loaded values summed, a warn on the sum) with --smt2 for
S = 0, 10^3, 10^4, 10^5, and prints the time, peak memory, script bytes and
bytes per access, and per access ((figure at S - figure at S=0) / 2S) and
its ratio to that at S=10^4, which should stay near 1; then a C loop that
fills an array of 1,000 ints up to an input n (clang-19 -O1) followed by a
check on an input index, --smt2 --entry main --unwind N for N = 0, 10, 100,
1000, with the figures per copy and z3's and cvc5's answers on each script
(as in the unwinding section), for a check that holds (unsat) and one that
a run reaches (sat).

The csmith section makes a Csmith program for each of --csmith-seeds
(tests/Inputs/csmith_case.py, with the hash --csmith-hash: Csmith's CRC-32
or a table-free mix), warns on its native checksum (sat) and on
that plus 1 (unsat), and asks whether --unwind covers the run
(--unwind-check, unsat), each translated with --smt2 --entry main
--unwind --csmith-unwind after clang-19 -(--csmith-opt); per seed it prints
the translation time, script bytes and instructions, each solver's answers
and times, and whether every answer is the expected one. It runs only with --only
csmith, and not when csmith or its headers are missing.

The floating section translates a few of the floating-point programs of
tests/smt2/float (clang-19 at the level given, --smt2 --entry main) and
prints per program the translation time, script bytes, whether the script
is exact, and z3's and cvc5's time and answer (one run each,
--solver-timeout seconds at most; cvc5 gets --fp-exp where the script's
head asks for it), against the answer the program's native runs give.

The profile section counts the instructions that opt and quelmar (default
and --smt2) execute on the scaling module of the first size, under
valgrind's callgrind: figures that the machine's load does not move, and,
with --profile-dir, the profiles themselves for callgrind_annotate. It runs
only with --only profile, and not when valgrind is missing.

A benchmark, not a test: it prints figures and fails only if a run of
quelmar fails.

  bench/run.py [--quelmar build/quelmar] [--sizes 100000,1000000] [--runs 5]
               [--only scaling|stress|growth|inlining|unwinding|memory|floating|csmith|profile]
               [--profile-dir DIR]
               [--solver-timeout 60] [--csmith-seeds 1:10] [--csmith-opt O1]
               [--csmith-unwind 10] [--csmith-hash mix|crc]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = "/usr/lib/llvm-19/bin"
sys.path.insert(0, os.path.join(HERE, "..", "tests", "Inputs"))
from solve import command_for  # noqa: E402


def measure(cmd, runs):
    """Median wall seconds, median peak RSS (MB) and median CPU seconds (user
    and system) of cmd over runs; runs=0: of a single run."""
    times, rss, cpu = [], [], []
    for k in range(runs + 1):
        start = time.perf_counter()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(p.pid, 0)
        elapsed = time.perf_counter() - start
        err = p.stderr.read()
        p.stderr.close()
        if status != 0:
            sys.exit("failed: %s\n%s" % (" ".join(cmd), err.decode(errors="replace")))
        if k or not runs:  # the first run warms the caches up
            times.append(elapsed)
            rss.append(usage.ru_maxrss / 1024)
            cpu.append(usage.ru_utime + usage.ru_stime)
    return statistics.median(times), statistics.median(rss), statistics.median(cpu)


def measure_interleaved(cmds, runs):
    """measure() of each of cmds, their runs taken in turn (one warm-up
    round first), so that a change in the machine's load falls on all of
    them alike and their ratios hold within one run of the benchmark."""
    times = [[] for _ in cmds]
    rss = [[] for _ in cmds]
    cpu = [[] for _ in cmds]
    for k in range(runs + 1):
        for j, cmd in enumerate(cmds):
            t, r, c = measure(cmd, 0)
            if k:
                times[j].append(t)
                rss[j].append(r)
                cpu[j].append(c)
    return [(statistics.median(times[j]), statistics.median(rss[j]), statistics.median(cpu[j]))
            for j in range(len(cmds))]


def instructions(ll):
    n = 0
    with open(ll) as f:
        for line in f:
            if line.startswith("  ") and not line.startswith("   "):
                n += 1
    return n


def generate(path, *args):
    with open(path, "w") as f:
        subprocess.run([sys.executable, os.path.join(HERE, "genmodule.py")] + list(args),
                       stdout=f, check=True)


def assemble(ll):
    bc = ll[:-3] + ".bc"
    subprocess.run([BIN + "/llvm-as", ll, "-o", bc], check=True)
    return bc


def scaling(args, work):
    print("Scaling: generated modules (seed 1, 20 blocks a function, distinct block names)")
    head = "%9s %8s | %-13s %-13s %-13s %-13s | %6s %6s %6s %6s | %6s %6s"
    print(head % ("insts", "bc KB", "quelmar", "--smt2", "opt", "llvm-dis",
                  "q/opt", "q/dis", "2/opt", "qm/opt", "us/ins", "2us/in"))
    row = "%9d %8d | %5.2fs %5.0fMB %5.2fs %5.0fMB %5.2fs %5.0fMB %5.2fs %5.0fMB | %6.2f %6.2f %6.2f %6.2f | %6.2f %6.2f"
    out = os.path.join(work, "out")
    for size in args.sizes:
        bc, n = scaling_module(work, size)
        q, q2, o, d = measure_interleaved(
            [[args.quelmar, bc, "-o", out + ".smt"],
             [args.quelmar, "--smt2", bc, "-o", out + ".smt2"],
             [BIN + "/opt", "-passes=verify,lower-invoke,simplifycfg", "-disable-output", bc],
             [BIN + "/llvm-dis", bc, "-o", out + ".ll"]], args.runs)
        print(row % (n, os.path.getsize(bc) // 1024, q[0], q[1], q2[0], q2[1], o[0], o[1], d[0], d[1],
                     q[0] / o[0], q[0] / d[0], q2[0] / o[0], q[1] / o[1], q[0] / n * 1e6, q2[0] / n * 1e6))


def scaling_module(work, size):
    """The generated module of the scaling section for size, as bitcode, and
    its instruction count."""
    ll = os.path.join(work, "scale%d.ll" % size)
    generate(ll, "--seed", "1", "--functions", str(max(1, size // 250)), "--blocks", "20",
             "--insts", "8", "--markers", "0.02", "--distinct-blocks")
    return assemble(ll), instructions(ll)


def profile(args, work):
    """Instructions executed (valgrind's callgrind) by quelmar, default and
    --smt2, and by opt on the module of the first size of the scaling
    section: counts that the machine's load does not change. With
    --profile-dir the profiles are kept there for callgrind_annotate."""
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        print("\nProfile: valgrind is not installed; not run")
        return
    size = args.sizes[0]
    bc, n = scaling_module(work, size)
    where = args.profile_dir or work
    os.makedirs(where, exist_ok=True)
    print("\nProfile: instructions executed (callgrind) on the scaling module of %d instructions" % n)
    print("%-10s %15s %8s %9s" % ("run", "instructions", "/ opt", "per inst"))
    out = os.path.join(work, "profile.out")
    runs = (("opt", [BIN + "/opt", "-passes=verify,lower-invoke,simplifycfg", "-disable-output", bc]),
            ("quelmar", [args.quelmar, bc, "-o", out]),
            ("--smt2", [args.quelmar, "--smt2", bc, "-o", out]))
    counts = {}
    for name, cmd in runs:
        dump = os.path.join(where, "callgrind.%s" % name.strip("-"))
        p = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=" + dump] + cmd,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if p.returncode != 0:
            sys.exit("failed: %s\n%s" % (" ".join(cmd), p.stderr))
        total = [line for line in p.stderr.splitlines() if "Collected :" in line]
        counts[name] = int(total[-1].split(":")[-1].replace(",", ""))
        print("%-10s %15d %8.2f %9.0f" % (name, counts[name], counts[name] / counts["opt"],
                                         counts[name] / n))
    if args.profile_dir:
        print("(profiles in %s: callgrind_annotate --inclusive=yes FILE)" % where)


def stress(args, work):
    print("\nStress shapes (quelmar default and --smt2, median of %d)" % args.runs)
    shapes = {}
    calls = "".join("  %%c%d = call i32 @input(i32 %d)\n" % (k, k) for k in range(100000))
    shapes["one function, 1e5 calls"] = "define void @f() {\nentry:\n%s  ret void\n}\ndeclare i32 @input(i32)\n" % calls
    cases = "".join("    i32 %d, label %%b%d\n" % (k, k % 100) for k in range(100000))
    blocks = "".join("b%d:\n  call void @g()\n  ret void\n" % k for k in range(100))
    shapes["switch of 1e5 cases"] = ("define void @f(i32 %%x) {\nentry:\n  call void @g()\n  switch i32 %%x, label %%b0 [\n%s  ]\n%s}\ndeclare void @g()\n"
                                     % (cases, blocks))
    incoming = ", ".join("[ %d, %%p%d ]" % (k, k) for k in range(10000))
    preds = "".join("p%d:\n  call void @g()\n  br label %%join\n" % k for k in range(10000))
    shapes["phi of 1e4 incoming"] = ("define i32 @f(i32 %%x) {\nentry:\n  switch i32 %%x, label %%p0 [\n%s  ]\n%sjoin:\n  %%v = phi i32 %s\n  call void @g()\n  ret i32 %%v\n}\ndeclare void @g()\n"
                                     % ("".join("    i32 %d, label %%p%d\n" % (k, k) for k in range(1, 10000)), preds, incoming))
    shapes["1e4 functions"] = "".join("define i32 @f%d(i32 %%a) {\nf%d.entry:\n  %%s = add i32 %%a, 1\n  ret i32 %%s\n}\n" % (k, k) for k in range(10000))
    # Distinct names throughout: blocks that simplifycfg would merge into one
    # common.ret per function would share that name across functions.
    long = "n" * 1000
    shapes["names of 1000 characters"] = "".join(
        ("define i32 @f{k}(i32 %{n}) {{\n{n}{k}:\n  %{n}.x = add i32 %{n}, 1\n"
         "  %{n}.y = icmp eq i32 %{n}.x, 0\n  br i1 %{n}.y, label %{n}{k}.a, label %{n}{k}.b\n"
         "{n}{k}.a:\n  call void @g()\n  br label %{n}{k}.j\n"
         "{n}{k}.b:\n  call void @h()\n  br label %{n}{k}.j\n"
         "{n}{k}.j:\n  %{n}.r = phi i32 [ 0, %{n}{k}.a ], [ 1, %{n}{k}.b ]\n  call void @g()\n"
         "  ret i32 %{n}.r\n}}\n").format(k=k, n=long) for k in range(2000)) + "declare void @g()\ndeclare void @h()\n"
    print("%-28s %9s | %-13s %-13s | %-7s %7s" % ("shape", "insts", "quelmar", "--smt2", "opt", "q/opt"))
    for name, text in shapes.items():
        ll = os.path.join(work, "shape.ll")
        with open(ll, "w") as f:
            f.write(text)
        bc = assemble(ll)
        q = measure([args.quelmar, bc, "-o", os.path.join(work, "o.smt")], args.runs)
        q2 = measure([args.quelmar, "--smt2", bc, "-o", os.path.join(work, "o.smt2")], args.runs)
        o = measure([BIN + "/opt", "-passes=verify,lower-invoke,simplifycfg", "-disable-output", bc], args.runs)
        print("%-28s %9d | %5.2fs %5.0fMB %5.2fs %5.0fMB | %5.2fs %7.2f" % (name, instructions(ll), q[0], q[1], q2[0], q2[1], o[0], q[0] / o[0]))


def growth(args, work):
    print("\nGrowth of the default output by design (bytes; --smt2 for comparison)")
    print("%9s | %-26s | %-26s" % ("functions", "one warn each: default / --smt2", "first blocks all entry: default / --smt2"))
    for functions in (100, 300, 1000, 3000):
        sizes = []
        for entry in (False, True):
            text = "".join("define void @f%d() {\n%s:\n  call void (...) @verif_warn()\n  ret void\n}\n"
                           % (k, "entry" if entry else "f%d.entry" % k) for k in range(functions))
            ll = os.path.join(work, "growth.ll")
            with open(ll, "w") as f:
                f.write(text + "declare void @verif_warn(...)\n")
            for extra in ([], ["--smt2"]):
                out = os.path.join(work, "growth.out")
                subprocess.run([args.quelmar] + extra + [ll, "-o", out], check=True)
                sizes.append(os.path.getsize(out))
        print("%9d | %13d / %10d | %13d / %10d" % (functions, *sizes))


def callee_body(name, insts, calls=()):
    """A function of about insts arithmetic instructions on its argument,
    calling each of calls on the way, that returns its last value."""
    lines = ["define i32 @%s(i32 %%a) {" % name, "entry:"]
    last = "%a"
    for k in range(insts):
        lines.append("  %%v%d = %s i32 %s, %d" % (k, ("add", "xor", "mul")[k % 3], last, k + 1))
        last = "%%v%d" % k
    for k, c in enumerate(calls):
        lines.append("  %%c%d = call i32 @%s(i32 %s)" % (k, c, last))
        last = "%%c%d" % k
    lines += ["  ret i32 %s" % last, "}"]
    return "\n".join(lines) + "\n"


def inlining(args, work):
    print("\nInlining with --entry: translation time and script size against the "
          "instructions after inlining (median of %d)" % args.runs)
    print("%-36s %9s | %-13s | %10s %8s" % ("shape", "inlined", "--smt2 --entry", "bytes", "B/inst"))
    shapes = {}
    sites = "".join(("  %a{k} = add i32 %x, {k}\n  %r{k} = call i32 @work(i32 %a{k})\n"
                     "  %c{k} = icmp eq i32 %r{k}, 0\n"
                     "  br i1 %c{k}, label %w{k}, label %n{k}\nw{k}:\n"
                     "  call void (...) @verif_warn()\n  br label %n{k}\nn{k}:\n").format(k=k)
                    for k in range(1000))
    shapes["1,000 calls of a 100-instruction callee"] = (
        callee_body("work", 100) + "define i32 @main(i32 %x) {\nentry:\n" + sites + "  ret i32 0\n}\n")
    # A call tree of depth 10 and fan-out 2: level k calls level k+1 twice.
    tree = "".join(callee_body("t%d" % d, 10, () if d == 10 else ("t%d" % (d + 1),) * 2)
                   for d in range(11))
    shapes["call tree, depth 10, fan-out 2"] = (
        tree + "define i32 @main(i32 %x) {\nentry:\n  %r = call i32 @t0(i32 %x)\n"
        "  %k = icmp eq i32 %r, 7\n  br i1 %k, label %w, label %e\nw:\n"
        "  call void (...) @verif_warn()\n  br label %e\ne:\n  ret i32 0\n}\n")
    for name, text in shapes.items():
        ll = os.path.join(work, "inline.ll")
        with open(ll, "w") as f:
            f.write(text + "declare void @verif_warn(...)\n")
        bc = assemble(ll)
        out = os.path.join(work, "inline.smt2")
        q2 = measure([args.quelmar, "--smt2", "--entry", "main", bc, "-o", out], args.runs)
        inlined = os.path.join(work, "inlined.ll")
        subprocess.run([BIN + "/opt", "-passes=internalize,inline,globaldce",
                        "-internalize-public-api-list=main", "-inline-threshold=100000",
                        ll, "-S", "-o", inlined], check=True)
        n = instructions(inlined)
        size = os.path.getsize(out)
        print("%-36s %9d | %5.2fs %5.0fMB | %10d %8.1f" % (name, n, q2[0], q2[1], size, size / n))


# The body of the unwound loop: a chain of operations on the loop-carried
# value, as (opcode, constant) pairs; step() computes one pass the way the IR
# does, so that the warn's condition is known to be reachable.
LOOP_OPS = (("add", 7), ("xor", 0x5BD1E995), ("mul", 3), ("sub", 11), ("shl", 3),
            ("or", 1), ("lshr", 2), ("add", 0x1234), ("xor", 0xFF00), ("mul", 5),
            ("add", 0x7FFFFFFF), ("add", 0x9E37), ("xor", 13), ("sub", 1), ("add", 3))
BINOPS = {"add": lambda a, b: a + b, "sub": lambda a, b: a - b, "mul": lambda a, b: a * b,
          "xor": lambda a, b: a ^ b, "or": lambda a, b: a | b, "and": lambda a, b: a & b,
          "shl": lambda a, b: a << b, "lshr": lambda a, b: a >> b}
WARN_PASSES, WARN_START = 7, 12345


def i32(v):
    """v as the signed literal LLVM prints for an i32."""
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


def loop_module():
    """main(n, k): a rotated loop whose block holds 20 instructions (two phis,
    LOOP_OPS, the increment, the exit test against the input n and the
    branch), then a warn if the last value is what WARN_PASSES passes from
    k = WARN_START give: a warn that a run within any bound >= WARN_PASSES
    reaches, so every script is sat."""
    acc = WARN_START
    for _ in range(WARN_PASSES):
        for op, c in LOOP_OPS:
            acc = BINOPS[op](acc, c) & 0xFFFFFFFF
    last = "%%x%d" % (len(LOOP_OPS) - 1)
    lines = ["define i32 @main(i32 %n, i32 %k) {", "entry:", "  br label %loop", "loop:",
             "  %i = phi i32 [ 0, %entry ], [ %i.next, %loop ]",
             "  %%acc = phi i32 [ %%k, %%entry ], [ %s, %%loop ]" % last]
    prev = "%acc"
    for j, (op, c) in enumerate(LOOP_OPS):
        lines.append("  %%x%d = %s i32 %s, %d" % (j, op, prev, i32(c)))
        prev = "%%x%d" % j
    lines += ["  %i.next = add i32 %i, 1", "  %more = icmp slt i32 %i.next, %n",
              "  br i1 %more, label %loop, label %exit", "exit:",
              "  %%hit = icmp eq i32 %s, %d" % (last, i32(acc)),
              "  br i1 %hit, label %warn, label %done", "warn:",
              "  call void (...) @verif_warn()", "  br label %done", "done:",
              "  ret i32 %s" % last, "}", "declare void @verif_warn(...)"]
    return "\n".join(lines) + "\n"


def nest_module():
    """main(a, b, c, s): three rotated loops nested, a passes of b passes of c
    passes of an innermost body of 5 operations on s and the three counters;
    a warn after the nest if the result is what a=3, b=2, c=4 give."""
    acc = 91
    for i in range(3):
        for j in range(2):
            for k in range(4):
                acc = ((((acc + i) ^ j) * 3 + k) ^ 12345) & 0xFFFFFFFF
    text = """define i32 @main(i32 %a, i32 %b, i32 %c, i32 %s) {
entry:
  br label %outer
outer:
  %i = phi i32 [ 0, %entry ], [ %i.next, %outer.latch ]
  %acc.o = phi i32 [ %s, %entry ], [ %y.j, %outer.latch ]
  br label %middle
middle:
  %j = phi i32 [ 0, %outer ], [ %j.next, %middle.latch ]
  %acc.m = phi i32 [ %acc.o, %outer ], [ %y, %middle.latch ]
  br label %inner
inner:
  %k = phi i32 [ 0, %middle ], [ %k.next, %inner ]
  %acc = phi i32 [ %acc.m, %middle ], [ %y, %inner ]
  %t0 = add i32 %acc, %i
  %t1 = xor i32 %t0, %j
  %t2 = mul i32 %t1, 3
  %t3 = add i32 %t2, %k
  %y = xor i32 %t3, 12345
  %k.next = add i32 %k, 1
  %more.k = icmp slt i32 %k.next, %c
  br i1 %more.k, label %inner, label %middle.latch
middle.latch:
  %j.next = add i32 %j, 1
  %more.j = icmp slt i32 %j.next, %b
  br i1 %more.j, label %middle, label %outer.latch
outer.latch:
  %y.j = phi i32 [ %y, %middle.latch ]
  %i.next = add i32 %i, 1
  %more.i = icmp slt i32 %i.next, %a
  br i1 %more.i, label %outer, label %exit
exit:
  %hit = icmp eq i32 %y.j, TARGET
  br i1 %hit, label %warn, label %done
warn:
  call void (...) @verif_warn()
  br label %done
done:
  ret i32 %y.j
}
declare void @verif_warn(...)
"""
    return text.replace("TARGET", str(i32(acc)))


def solve(solver, script, timeout):
    """(seconds, answer) of one run of solver on script; answer is "timeout"
    when it was stopped after timeout seconds."""
    cmd = [solver, script] if os.path.basename(solver) == "z3" else [solver, "--lang=smt2", script]
    if os.path.basename(solver) == "cvc5" and "--fp-exp" in command_for("cvc5", script):
        cmd.insert(1, "--fp-exp")
    start = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        out, _ = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        return time.perf_counter() - start, "timeout"
    words = out.decode(errors="replace").split()
    return time.perf_counter() - start, words[0] if words else "no answer"


class Solvers:
    """z3 and cvc5 where installed; a solver that ran out of time on one
    script is not run on the larger ones of the same series."""

    def __init__(self, timeout):
        self.timeout = timeout
        self.found = [(name, shutil.which(name)) for name in ("z3", "cvc5")]
        for name, path in self.found:
            if path is None:
                print("(%s is not installed: not run)" % name)

    def cells(self, script, gave_up):
        cells = []
        for name, path in self.found:
            if path is None:
                cells.append("not installed")
            elif name in gave_up:
                cells.append("not run")
            else:
                seconds, answer = solve(path, script, self.timeout)
                if answer == "timeout":
                    gave_up.add(name)
                    cells.append("timeout >%ds" % self.timeout)
                else:
                    cells.append("%7.2fs %s" % (seconds, answer))
        return cells


def unwinding(args, work):
    """The cost of --unwind N: a loop copied N times should cost the same per
    copy at every N, in time and in script bytes."""
    runs = args.runs
    ll = os.path.join(work, "loop.ll")
    with open(ll, "w") as f:
        f.write(loop_module())
    out = os.path.join(work, "loop%d.smt2")
    prepared = os.path.join(work, "loop.prepared.ll")
    print("\nUnwinding: one loop of 20 instructions, its count an input, a warn after it; "
          "--smt2 --unwind N (median of %d)" % runs)
    print("per copy = (figure at N - figure at N=0) / N; cpu = user + system time; "
          "/1000 = ratio to the figure per copy at N=1000")
    print("%6s | %-19s | %10s %8s %6s | %7s %7s %7s | %-28s" % (
        "N", "--smt2 wall cpu mem", "bytes", "insts", "B/inst", "ms/copy", "cpu ms", "B/copy",
        "/1000: time   cpu   bytes"))
    rows = {}
    for n in (0, 10, 100, 1000, 10000):
        t, mb, cpu = measure([args.quelmar, "--smt2", "--unwind", str(n), ll, "-o", out % n], runs)
        subprocess.run([args.quelmar, "--smt2", "--unwind", str(n), ll, "-o", os.devnull,
                        "--prepared", prepared], check=True)
        rows[n] = (t, cpu, mb, os.path.getsize(out % n), instructions(prepared))
    base = rows[0]
    per = {n: [(row[k] - base[k]) / n for k in (0, 1, 3)] for n, row in rows.items() if n}
    for n, (t, cpu, mb, size, insts) in rows.items():
        line = "%6d | %5.2fs %5.2fs %4.0fMB | %10d %8d %6.1f |" % (n, t, cpu, mb, size, insts, size / insts)
        if n:
            ratios = [a / b for a, b in zip(per[n], per[1000])]
            line += " %7.4f %7.4f %7.1f | %11.2f %5.2f %7.2f" % tuple(
                [per[n][0] * 1e3, per[n][1] * 1e3, per[n][2]] + ratios)
        print(line)

    print("\nSolving those scripts (sat expected: the warn is reached after %d passes), "
          "one run each, %d s at most" % (WARN_PASSES, args.solver_timeout))
    solvers = Solvers(args.solver_timeout)
    print("%6s | %-22s | %-22s" % ("N", "z3", "cvc5"))
    gave_up = set()
    for n in (10, 100, 1000, 10000):
        print("%6d | %-22s | %-22s" % ((n,) + tuple(solvers.cells(out % n, gave_up))), flush=True)
    if gave_up:
        print("(not run: timed out on a smaller N)")

    ll = os.path.join(work, "nest.ll")
    with open(ll, "w") as f:
        f.write(nest_module())
    out = os.path.join(work, "nest.smt2")
    t, mb, cpu = measure([args.quelmar, "--smt2", "--unwind", "20", ll, "-o", out], runs)
    subprocess.run([args.quelmar, "--smt2", "--unwind", "20", ll, "-o", os.devnull,
                    "--prepared", prepared], check=True)
    size, insts = os.path.getsize(out), instructions(prepared)
    print("\nA nest of three loops, each count an input, --unwind 20 (8,000 copies of the "
          "innermost body; sat expected)")
    print("%-19s | %10s %8s %6s | %-22s | %-22s" % ("--smt2 wall cpu mem", "bytes", "insts", "B/inst", "z3", "cvc5"))
    print("%5.2fs %5.2fs %4.0fMB | %10d %8d %6.1f | %-22s | %-22s" % (
        (t, cpu, mb, size, insts, size / insts) + tuple(solvers.cells(out, set()))))


def write_accesses(path, size):
    """Writes f(a, b, p): size stores and size loads of a global [1024 x i32],
    one after the other in one block; the even ones at constant indices, the
    odd ones at indices that depend on the input p; the loaded values summed
    and a warn if the sum is 12345. Line by line, so that this process stays
    small: the peak memory measured of a child includes what it was forked
    from."""
    with open(path, "w") as f:
        f.write("@g = global [1024 x i32] zeroinitializer, align 16\n"
                "define i32 @f(i32 %a, i32 %b, i64 %p) {\nentry:\n")
        last = "0"
        for k in range(size):
            f.write("  %%v%d = %s i32 %s, %d\n" % (k, ("add", "xor")[k % 2], ("%a", "%b")[k % 2], k))
            for kind, step, const in (("s", k, k * 7 % 1024), ("l", 3 * k + 1, k * 13 % 1024)):
                if (k + (kind == "l")) % 2 == 0:
                    f.write("  %%%sp%d = getelementptr inbounds [1024 x i32], ptr @g, i64 0, i64 %d\n"
                            % (kind, k, const))
                else:
                    f.write("  %%%si%d = add i64 %%p, %d\n  %%%sj%d = and i64 %%%si%d, 1023\n"
                            "  %%%sp%d = getelementptr inbounds [1024 x i32], ptr @g, i64 0, i64 %%%sj%d\n"
                            % (kind, k, step, kind, k, kind, k, kind, k, kind, k))
                if kind == "s":
                    f.write("  store i32 %%v%d, ptr %%sp%d, align 4\n" % (k, k))
            f.write("  %%l%d = load i32, ptr %%lp%d, align 4\n  %%sum%d = add i32 %s, %%l%d\n"
                    % (k, k, k, last, k))
            last = "%%sum%d" % k
        f.write("  %%hit = icmp eq i32 %s, 12345\n  br i1 %%hit, label %%warn, label %%done\n"
                "warn:\n  call void (...) @verif_warn()\n  br label %%done\ndone:\n"
                "  ret i32 %s\n}\ndeclare void @verif_warn(...)\n" % (last, last))


# The array loop: a[0..n-1] = i for an input n <= 1000, then a check on an
# input index k; CHECK is the warn's condition.
FILL_PROGRAM = r"""#include "verif.h"
extern int __VERIFIER_nondet_int(void);
int a[1000];
int main(void) {
  int n = __VERIFIER_nondet_int();
  verif_assume(n >= 0 && n <= 1000);
  for (int i = 0; i < n; i++)
    a[i] = i;
  int k = __VERIFIER_nondet_int();
  if (k >= 0 && k < n && CHECK)
    verif_warn();
  return 0;
}
"""
# (name, condition, answer at every N of the section): a[k] == k holds for
# every k the loop wrote; a[5] == 5 needs 6 passes.
FILL_CHECKS = (("a[k] != k", "a[k] != k", "unsat"), ("a[k] == 5", "a[k] == 5", "sat"))


def memory(args, work):
    """The cost of memory in --smt2: every load and store should cost the
    same whatever their number, and each copy of a loop that stores the
    same at every --unwind N."""
    runs = args.runs
    print("\nMemory: one block of S stores and S loads of a global array (half at "
          "constant indices, half at input-dependent ones), the loads summed, a warn "
          "on the sum; --smt2 (median of %d)" % runs)
    print("per access = (figure at S - figure at S=0) / 2S; /1e4 = ratio to the figure "
          "per access at S=1e4")
    print("%7s | %-19s | %10s %7s | %7s %7s %7s | %-24s" % (
        "S", "--smt2 wall cpu mem", "bytes", "B/acc", "us/acc", "cpu us", "KB/acc",
        "/1e4: time  cpu  bytes"))
    rows = {}
    for size in (0, 1000, 10000, 100000):
        ll = os.path.join(work, "accesses.ll")
        write_accesses(ll, size)
        bc = assemble(ll)
        out = os.path.join(work, "accesses%d.smt2" % size)
        t, mb, cpu = measure([args.quelmar, "--smt2", bc, "-o", out], runs)
        rows[size] = (t, cpu, os.path.getsize(out), mb)
    base = rows[0]
    per = {s: [(row[k] - base[k]) / (2 * s) for k in range(4)] for s, row in rows.items() if s}
    for size, (t, cpu, nbytes, mb) in rows.items():
        line = "%7d | %5.2fs %5.2fs %4.0fMB | %10d %7s |" % (
            size, t, cpu, mb, nbytes, "%.1f" % (nbytes / (2 * size)) if size else "")
        if size:
            ratios = [a / b for a, b in zip(per[size][:3], per[10000][:3])]
            line += " %7.2f %7.2f %7.2f | %9.2f %4.2f %6.2f" % tuple(
                [per[size][0] * 1e6, per[size][1] * 1e6, per[size][3] * 1024] + ratios)
        print(line, flush=True)

    print("\nA loop filling an array of 1,000 ints (a[i] = i for i < n, an input n <= 1000), "
          "then a check on an input index k < n; --smt2 --entry main --unwind N (median of %d)"
          % runs)
    print("per copy = (figure at N - figure at N=0) / N; /1000 = ratio to the figure per "
          "copy at N=1000; solvers: one run each, %d s at most" % args.solver_timeout)
    solvers = Solvers(args.solver_timeout)
    for name, condition, answer in FILL_CHECKS:
        src = os.path.join(work, "fill.c")
        with open(src, "w") as f:
            f.write(FILL_PROGRAM.replace("CHECK", condition))
        ll = os.path.join(work, "fill.ll")
        subprocess.run([BIN + "/clang", "-O1", "-fno-discard-value-names", "-I",
                        os.path.join(HERE, "..", "include"), "-emit-llvm", "-S", src, "-o", ll],
                       check=True)
        print("\nwarn if %s (%s expected)" % (name, answer))
        print("%5s | %-19s | %10s %8s | %7s %7s %8s | %-21s | %-22s | %-22s" % (
            "N", "--smt2 wall cpu mem", "bytes", "insts", "ms/copy", "cpu ms", "B/copy",
            "/1000: time cpu bytes", "z3", "cvc5"))
        rows = {}
        out = os.path.join(work, "fill%d.smt2")
        prepared = os.path.join(work, "fill.prepared.ll")
        for n in (0, 10, 100, 1000):
            flags = ["--smt2", "--entry", "main", "--unwind", str(n), ll]
            t, mb, cpu = measure([args.quelmar] + flags + ["-o", out % n], runs)
            subprocess.run([args.quelmar] + flags + ["-o", os.devnull, "--prepared", prepared],
                           check=True)
            rows[n] = (t, cpu, os.path.getsize(out % n), mb, instructions(prepared))
        base = rows[0]
        gave_up = set()
        for n, (t, cpu, nbytes, mb, insts) in rows.items():
            line = "%5d | %5.2fs %5.2fs %4.0fMB | %10d %8d |" % (n, t, cpu, mb, nbytes, insts)
            if n:
                per = [(rows[n][k] - base[k]) / n for k in range(3)]
                ref = [(rows[1000][k] - base[k]) / 1000 for k in range(3)]
                line += " %7.3f %7.3f %8.1f | %7.2f %4.2f %6.2f |" % tuple(
                    [per[0] * 1e3, per[1] * 1e3, per[2]] + [a / b for a, b in zip(per, ref)])
            else:
                line += " %7s %7s %8s | %21s |" % ("", "", "", "")
            line += " %-22s | %-22s" % tuple(solvers.cells(out % n, gave_up))
            print(line, flush=True)
        if gave_up:
            print("(not run: timed out on a smaller N)")


# Floating-point programs of tests/smt2/float: (file, clang options, the
# answer of its native runs).
FLOAT_CASES = (
    ("sum.c", ["-O1"], "sat"),
    ("absorb.c", ["-O1"], "sat"),
    ("unordered.c", ["-O1"], "unsat"),
    ("narrow.c", ["-O1"], "unsat"),
    ("square.c", ["-O1"], "unsat"),
    ("square.c", ["-O1", "-DBUG"], "sat"),
    ("bits.c", ["-O0", "-Xclang", "-disable-O0-optnone"], "unsat"),
    ("roundtrip.c", ["-O0", "-Xclang", "-disable-O0-optnone"], "unsat"),
    ("fmod.c", ["-O1", "-fno-math-errno"], "unsat"),
    ("fmod.c", ["-O1", "-fno-math-errno", "-DDOUBLE"], "unsat"),
    ("sqrt.c", ["-O1", "-fno-math-errno"], "unsat"),
    ("rounding.c", ["-O1"], "unsat"),
    ("rounding.c", ["-O0", "-Xclang", "-disable-O0-optnone"], "unsat"),
    ("long-double.c", ["-O1"], "unsat"),
    ("long-double.c", ["-O0", "-Xclang", "-disable-O0-optnone"], "unsat"),
    ("half.c", ["-O1"], "unsat"),
)


def floating(args, work):
    """The solvers on floating-point scripts: a few C programs whose answer
    their native runs give, each script solved once by each solver."""
    runs = args.runs
    src_dir = os.path.join(HERE, "..", "tests", "smt2", "float")
    print("\nFloating point: programs of tests/smt2/float, --smt2 --entry main (translation: median "
          "of %d); solvers one run each, %d s at most" % (runs, args.solver_timeout))
    solvers = Solvers(args.solver_timeout)
    print("%-28s %-6s | %6s %8s %-5s | %-22s | %-22s | %s" % (
        "program, clang options", "native", "transl", "bytes", "exact", "z3", "cvc5", "agrees"))
    for name, options, want in FLOAT_CASES:
        ll = os.path.join(work, "float.ll")
        subprocess.run([BIN + "/clang", "-fno-discard-value-names", "-I", os.path.join(HERE, "..", "include"),
                        "-emit-llvm", "-S", os.path.join(src_dir, name), "-o", ll] + options, check=True)
        out = os.path.join(work, "float.smt2")
        t, _, _ = measure([args.quelmar, "--smt2", "--entry", "main", ll, "-o", out], runs)
        with open(out, encoding="utf-8") as f:
            exact = "yes" if "; approximations: none" in f.read() else "no"
        cells = solvers.cells(out, set())
        answers = [c.split()[-1] for c in cells if c[:1] == " " or c[:1].isdigit()]
        agrees = "yes" if answers and all(a == want for a in answers) else "?" if not answers or any(
            a not in ("sat", "unsat") for a in answers) else "NO"
        label = "%s %s" % (name, " ".join(o for o in options if o not in ("-Xclang", "-disable-O0-optnone")))
        print("%-28s %-6s | %5.2fs %8d %-5s | %-22s | %-22s | %s" % (
            (label, want, t, os.path.getsize(out), exact) + tuple(cells) + (agrees,)), flush=True)


def csmith(args, work):
    """Csmith programs (tests/Inputs/csmith_case.py): a warn on the native
    checksum (sat) and on that plus 1 (unsat), and whether the bound covers
    the run (--unwind-check: unsat), each script solved once."""
    sys.path.insert(0, os.path.join(HERE, "..", "tests", "Inputs"))
    import csmith_case  # noqa: E402
    if shutil.which("csmith") is None or not os.path.isdir(csmith_case.CSMITH_INCLUDE):
        print("\n(csmith or its headers are not installed: the csmith section is not run)")
        return
    level = ("-O0 -Xclang -disable-O0-optnone, opt -passes=mem2reg" if args.csmith_opt == "mem2reg"
             else "-" + args.csmith_opt)
    print("\nCsmith programs (csmith %s), the %s hash, clang-19 %s, --smt2 --entry main "
          "--unwind %d; solvers one run each, %d s at most" % (
              " ".join(csmith_case.OPTIONS), args.csmith_hash, level, args.csmith_unwind,
              args.solver_timeout))
    print("answers: warn on the checksum (sat expected) / on checksum + 1 (unsat) / "
          "--unwind-check (unsat: the bound covers the run); agrees: every answer as expected "
          "(bound too small: the run goes beyond the bound, the checksum's warn unsat; "
          "?: a solver timed out)")
    solvers = Solvers(args.solver_timeout)
    print("%5s %5s %6s | %6s %9s | %-27s | %-27s | %s" % (
        "seed", "lines", "insts", "transl", "bytes", "z3: sat / unsat / bound (s)",
        "cvc5: sat / unsat / bound (s)", "agrees"))
    for seed in args.csmith_seeds:
        cwork = os.path.join(work, "csmith%d" % seed)
        os.makedirs(cwork, exist_ok=True)
        program = csmith_case.generate(seed, cwork, args.csmith_hash)
        crc = csmith_case.checksum(program, cwork, args.csmith_hash)
        with open(program) as f:
            lines = sum(1 for _ in f)
        answers = {name: [] for name, _ in solvers.found}
        given = {name: [] for name, _ in solvers.found}
        for want, expected, extra in (("sat", crc, ()), ("unsat", crc + 1, ()),
                                      ("bound", crc, ("--unwind-check",))):
            ll = csmith_case.variant(program, cwork, expected, want, args.csmith_opt)
            smt2 = os.path.join(cwork, want + ".smt2")
            seconds = csmith_case.translate(args.quelmar, ll, smt2, args.csmith_unwind, extra)
            if want == "sat":
                prepared = os.path.join(cwork, "prepared.ll")
                csmith_case.translate(args.quelmar, ll, os.devnull, args.csmith_unwind,
                                      ("--prepared", prepared))
                first = (seconds, os.path.getsize(smt2), instructions(prepared))
            for name, path in solvers.found:
                if path is None:
                    answers[name].append("-")
                    continue
                t, answer = csmith_case.solve(path, smt2, args.solver_timeout)
                answers[name].append("%s %.1f" % (answer, t) if answer != "timeout" else "timeout")
                given[name].append(answer)
        # The program has one run: the warn on checksum + 1 is never sat, and
        # the warn on the checksum is sat exactly when the bound covers the run.
        wrong = short = unknown = False
        for sat, unsat, bound in (g for g in given.values() if g):
            wrong |= unsat == "sat" or (sat, bound) in (("sat", "sat"), ("unsat", "unsat"))
            short |= (sat, bound) == ("unsat", "sat")
            unknown |= any(a not in ("sat", "unsat") for a in (sat, unsat, bound))
        agrees = "NO" if wrong else "?" if unknown else "bound too small" if short else "yes"
        print("%5d %5d %6d | %5.2fs %9d | %-27s | %-27s | %s" % (
            (seed, lines, first[2], first[0], first[1]) +
            tuple(" / ".join(answers[name]) for name, _ in solvers.found) + (agrees,)), flush=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--quelmar", default=os.path.join(HERE, "..", "build", "quelmar"))
    p.add_argument("--sizes", default="100000,200000,500000,1000000")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--only", choices=["scaling", "stress", "growth", "inlining", "unwinding", "memory", "floating",
                                      "csmith", "profile"])
    p.add_argument("--profile-dir", help="where the profile section keeps its callgrind files")
    p.add_argument("--solver-timeout", type=int, default=60,
                   help="seconds for one solver run in the unwinding, memory, floating and csmith sections")
    p.add_argument("--csmith-seeds", default="1:10",
                   help="Csmith seeds of the csmith section, FIRST:LAST or a list")
    p.add_argument("--csmith-opt", default="O1", help="O0 to O3, or mem2reg (csmith_case.py)")
    p.add_argument("--csmith-unwind", type=int, default=10)
    p.add_argument("--csmith-hash", choices=("crc", "mix"), default="mix",
                   help="the hash of the globals (csmith_case.py)")
    args = p.parse_args()
    args.sizes = [int(s) for s in args.sizes.split(",")]
    if ":" in args.csmith_seeds:
        first, last = args.csmith_seeds.split(":")
        args.csmith_seeds = list(range(int(first), int(last) + 1))
    else:
        args.csmith_seeds = [int(s) for s in args.csmith_seeds.split(",")]
    with tempfile.TemporaryDirectory() as work:
        if args.only in (None, "scaling"):
            scaling(args, work)
        if args.only == "profile":
            profile(args, work)
        if args.only in (None, "stress"):
            stress(args, work)
        if args.only in (None, "growth"):
            growth(args, work)
        if args.only in (None, "inlining"):
            inlining(args, work)
        if args.only in (None, "unwinding"):
            unwinding(args, work)
        if args.only in (None, "memory"):
            memory(args, work)
        if args.only in (None, "floating"):
            floating(args, work)
        if args.only == "csmith":
            csmith(args, work)


if __name__ == "__main__":
    main()
