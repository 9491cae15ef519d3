"""Compiles a C program, translates it with --smt2 and solves the script.

usage: verdict.py PROGRAM.c INCLUDE_DIR OUTPUT_PREFIX [clang options...]

The program is compiled with clang-19 -O1 -fno-discard-value-names (plus
the options given), and the module must still hold a call of verif_warn
unless the program says "NO-WARN-CALL": clang may delete a warn call it
proves unreachable, and the verdict would then test nothing. Prints what
solve.py prints.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import solve  # noqa: E402

program, include, prefix = sys.argv[1:4]
extra = sys.argv[4:]
ll, smt2 = prefix + ".ll", prefix + ".smt2"
subprocess.run(
    ["clang-19", "-O1", "-fno-discard-value-names", "-I", include, "-emit-llvm",
     "-S", program, "-o", ll] + extra,
    check=True,
)
text = open(ll, encoding="utf-8").read()
if "NO-WARN-CALL" not in open(program, encoding="utf-8").read():
    calls = [l for l in text.splitlines()
             if "@verif_warn(" in l and not l.startswith("declare")]
    if not calls:
        print("the compiled module holds no verif_warn call")
        sys.exit(1)
subprocess.run(["quelmar", "--smt2", ll, "-o", smt2], check=True)
sys.exit(0 if solve.solve(smt2) else 1)
