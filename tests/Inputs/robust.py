"""Runs quelmar in both output modes over many inputs and checks that every
run ends well: status 0 with a complete benchmark, or status 1 with a
message and no output file; never a crash, a hang or a sanitizer report.

  robust.py corrupt MODULE.bc     truncations, flipped bytes, random bytes
  robust.py stress                llvm-stress modules, many seeds and sizes
  robust.py random GENERATOR      our own random modules, which must
                                  translate in both modes

Every script written in --smt2 mode must be accepted by both solvers, and
where both answer within SOLVE_SECONDS, alike.

Prints one line per problem and a summary "<n> runs, <k> problems".
"""
import os
import re
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import solve  # noqa: E402

MODES = {"smt": [], "smt2": ["--smt2"]}
# Generated modules have loops: they are unwound too.
UNWOUND = {"smt2-unwind": ["--smt2", "--unwind", "2"],
           "smt2-unwind-check": ["--smt2", "--unwind", "1", "--unwind-check"]}
ALL_MODES = dict(MODES, **UNWOUND)
# How a whole output ends: an --smt2 script with (check-sat), and a
# (get-value ...) of its inputs where it has some.
SCRIPT_END = re.compile(rb"\(check-sat\)\n(\(get-value \([^()\n]+\)\)\n)?\Z")
ENDINGS = {"smt": re.compile(rb"\)\)\n\Z"), "smt2": SCRIPT_END, "smt2-unwind": SCRIPT_END,
           "smt2-unwind-check": SCRIPT_END}
MESSAGES = [b"Not able to initialize module from bitcode", b"Broken module found",
            b"Instruction not interpretable yet!", b"has a loop",
            b"no SMT-LIB 2 encoding", b"unsupported GC", b"cannot be unwound"]

SOLVE_SECONDS = 5
runs = 0
problems = []


def run(path, mode, what, must_succeed=False):
    """Translates path in one mode; returns the output file's path or None."""
    global runs
    runs += 1
    out = path + "." + mode
    if os.path.exists(out):
        os.remove(out)
    try:
        r = subprocess.run(["quelmar"] + ALL_MODES[mode] + [path, "-o", out],
                           capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        problems.append("%s (%s): hang" % (what, mode))
        return None
    text = r.stdout + r.stderr
    bad = []
    # A refusal is bad input (1), a construct not translated (2) or a loop
    # or recursion that needs a bound (3); the SMT-LIB 1.2 benchmark fails
    # with 1 only. 4 is a fault of quelmar's own.
    refused = (1, 2, 3) if "--smt2" in ALL_MODES[mode] else (1,)
    if r.returncode not in (0,) + refused:
        bad.append("status %d" % r.returncode)
    if b"Sanitizer" in text or b"runtime error" in text or b"Stack dump" in text:
        bad.append("crash report")
    if r.returncode == 0:
        if not os.path.exists(out):
            bad.append("no output")
        elif not ENDINGS[mode].search(open(out, "rb").read()):
            bad.append("incomplete output")
    elif r.returncode in refused:
        if os.path.exists(out):
            bad.append("output left behind")
        if not any(m in text for m in MESSAGES):
            bad.append("no known message: %r" % text[:200])
        if must_succeed:
            bad.append("failed: %r" % text[:300])
    if not bad and r.returncode == 0 and mode.startswith("smt2"):
        why = solve.problem(out, SOLVE_SECONDS)
        if why:
            bad.append("script " + why)
    if bad:
        problems.append("%s (%s): %s" % (what, mode, ", ".join(bad)))
        return None
    return out if r.returncode == 0 else None


def corrupt(module):
    data = open(module, "rb").read()
    rnd = random.Random(1)
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "in.bc")

        def attempt(content, what):
            with open(path, "wb") as f:
                f.write(content)
            for mode in MODES:
                run(path, mode, what)

        step = max(1, len(data) // 150)
        for n in range(0, len(data), step):
            attempt(data[:n], "truncated at %d" % n)
        for n in range(0, len(data), step):
            for mask in (0xFF, 0x01, 0x80):
                attempt(data[:n] + bytes([data[n] ^ mask]) + data[n + 1:],
                        "byte %d xor %#x" % (n, mask))
        # The header (magic, wrapper, identification block with its epoch and
        # the module's version record) byte by byte.
        for n in range(0, min(len(data), 96)):
            for value in (0x00, 0x7F, 0xFF):
                attempt(data[:n] + bytes([value]) + data[n + 1:], "byte %d set to %#x" % (n, value))
        for k in range(40):
            size = rnd.randrange(1, 4096)
            attempt(bytes(rnd.randrange(256) for _ in range(size)), "random bytes %d" % k)
            attempt(b"BC\xc0\xde" + bytes(rnd.randrange(256) for _ in range(size)),
                    "random bitcode body %d" % k)


def stress():
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "stress.ll")
        for seed in range(1, 41):
            for size in (5, 30, 150):
                with open(path, "wb") as f:
                    subprocess.run(["llvm-stress", "-seed=%d" % seed, "-size=%d" % size],
                                   stdout=f, check=True)
                for mode in ALL_MODES:
                    run(path, mode, "llvm-stress seed %d size %d" % (seed, size))


def random_modules(generator):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "random.ll")
        for seed in range(1, 41):
            args = ["--seed", str(seed), "--functions", "2", "--blocks", str(3 + seed % 8)]
            if seed % 2:
                args.append("--odd-names")
            if seed % 3 == 0:
                args.append("--distinct-blocks")
            with open(path, "wb") as f:
                subprocess.run([sys.executable, generator] + args, stdout=f, check=True)
            what = "random module seed %d" % seed
            for mode in ALL_MODES:
                run(path, mode, what, must_succeed=True)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "corrupt":
        corrupt(sys.argv[2])
    elif command == "stress":
        stress()
    else:
        random_modules(sys.argv[2])
    for p in problems:
        print("PROBLEM:", p)
    print("%d runs, %d problems" % (runs, len(problems)))
    sys.exit(1 if problems else 0)
