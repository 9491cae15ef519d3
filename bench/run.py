#!/usr/bin/env python3
"""Measures quelmar against LLVM's own tools on the same generated modules.

For each size it runs, after one warm-up and then --runs times each:
quelmar (default output and --smt2), llvm-dis-19 on the same bitcode (the
reference for reading and printing a module) and
opt-19 -passes=verify,lower-invoke,simplifycfg -disable-output (the part of
quelmar's pipeline that LLVM does). It prints median wall time and peak
memory of each, the ratios against opt and llvm-dis, and quelmar's time per
instruction; then the stress shapes and the growth of the default output.
A benchmark, not a test: it prints figures and fails only if a run fails.

  bench/run.py [--quelmar build/quelmar] [--sizes 100000,1000000] [--runs 5]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = "/usr/lib/llvm-19/bin"


def measure(cmd, runs):
    """Median wall seconds and median peak RSS (MB) of cmd over runs."""
    times, rss = [], []
    for k in range(runs + 1):
        start = time.perf_counter()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(p.pid, 0)
        elapsed = time.perf_counter() - start
        err = p.stderr.read()
        p.stderr.close()
        if status != 0:
            sys.exit("failed: %s\n%s" % (" ".join(cmd), err.decode(errors="replace")))
        if k:  # the first run warms the caches up
            times.append(elapsed)
            rss.append(usage.ru_maxrss / 1024)
    return statistics.median(times), statistics.median(rss)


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
        functions = max(1, size // 250)
        ll = os.path.join(work, "scale%d.ll" % size)
        generate(ll, "--seed", "1", "--functions", str(functions), "--blocks", "20",
                 "--insts", "8", "--markers", "0.02", "--distinct-blocks")
        n = instructions(ll)
        bc = assemble(ll)
        q = measure([args.quelmar, bc, "-o", out + ".smt"], args.runs)
        q2 = measure([args.quelmar, "--smt2", bc, "-o", out + ".smt2"], args.runs)
        o = measure([BIN + "/opt", "-passes=verify,lower-invoke,simplifycfg", "-disable-output", bc], args.runs)
        d = measure([BIN + "/llvm-dis", bc, "-o", out + ".ll"], args.runs)
        print(row % (n, os.path.getsize(bc) // 1024, q[0], q[1], q2[0], q2[1], o[0], o[1], d[0], d[1],
                     q[0] / o[0], q[0] / d[0], q2[0] / o[0], q[1] / o[1], q[0] / n * 1e6, q2[0] / n * 1e6))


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


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--quelmar", default=os.path.join(HERE, "..", "build", "quelmar"))
    p.add_argument("--sizes", default="100000,200000,500000,1000000")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--only", choices=["scaling", "stress", "growth", "inlining"])
    args = p.parse_args()
    args.sizes = [int(s) for s in args.sizes.split(",")]
    with tempfile.TemporaryDirectory() as work:
        if args.only in (None, "scaling"):
            scaling(args, work)
        if args.only in (None, "stress"):
            stress(args, work)
        if args.only in (None, "growth"):
            growth(args, work)
        if args.only in (None, "inlining"):
            inlining(args, work)


if __name__ == "__main__":
    main()
