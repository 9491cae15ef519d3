"""Compiles a C program, translates it with --smt2 and solves the script.

usage: verdict.py PROGRAM.c INCLUDE_DIR OUTPUT_PREFIX [clang options...]
                  [--quelmar quelmar options...]

The program is compiled with clang-19 -O1 -fno-discard-value-names (plus
the clang options given), and translated with quelmar --smt2 (plus the
options after --quelmar). The module must still hold a call of verif_warn,
or of a function that the options take as a warn, unless the program says
"NO-WARN-CALL": clang may delete a warn call it proves unreachable, and the
verdict would then test nothing. Prints what solve.py prints; after a sat
verdict, z3's model is replayed as a run of the module (replay.py, told
the quelmar options) and its line is printed, and the run must reach the
warn.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import replay  # noqa: E402
import solve  # noqa: E402

program, include, prefix = sys.argv[1:4]
extra = sys.argv[4:]
flags = []
if "--quelmar" in extra:
    at = extra.index("--quelmar")
    extra, flags = extra[:at], extra[at + 1:]
warns = ["verif_warn"] + [n for n, k in replay.marker_names(flags).items() if k == "warn"]
ll, smt2 = prefix + ".ll", prefix + ".smt2"
subprocess.run(
    ["clang-19", "-O1", "-fno-discard-value-names", "-I", include, "-emit-llvm",
     "-S", program, "-o", ll] + extra,
    check=True,
)
text = open(ll, encoding="utf-8").read()
if "NO-WARN-CALL" not in open(program, encoding="utf-8").read():
    calls = [l for l in text.splitlines()
             if any(" @%s(" % w in l for w in warns) and " call " in l]
    if not calls:
        print("the compiled module holds no call of %s" % " or ".join(warns))
        sys.exit(1)
subprocess.run(["quelmar", "--smt2", ll, "-o", smt2] + flags, check=True)
answer = solve.verdict(smt2)
if answer == "sat":
    reached, line = replay.replay(ll, smt2, quelmar_args=flags)
    print(line)
    sys.exit(0 if reached else 1)
sys.exit(0 if answer else 1)
