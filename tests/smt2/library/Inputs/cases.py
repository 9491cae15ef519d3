"""Runs the cases of a test program natively and through quelmar's script.

usage: cases.py PROGRAM.c INCLUDE_DIR OUTPUT_PREFIX RANGES CASES [clang options...]
                --quelmar [quelmar options...]

RANGES is the inputs' ranges for native.c's --all ("0:2,0:2,..."), CASES a
comma-separated list of the program's CASE numbers. For each case, the
program is compiled twice, with -DCASE=N and with -DCASE=N -DREACH, and
each build
  * runs natively over every input of the ranges (tests/Inputs/native.c):
    how many of the runs reach a warn;
  * goes through tests/Inputs/verdict.py with the quelmar options: the
    verdict, and after a sat whether the replays and the harnesses reach
    the warn; after an unsat, the question of the bounds (--unwind-check)
    too, whose unsat says that no run goes beyond them.
One line each, e.g.
  case 3 reach: native 103/729, sat, replay reached, harness -O0 reached,
  harness -O1 reached, original reached
  case 3: native 0/729, unsat, bounds cover every run
"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
inputs = os.path.join(here, "..", "..", "..", "Inputs")

program, include, prefix, ranges, cases = sys.argv[1:6]
rest = sys.argv[6:]
split = rest.index("--quelmar")
clang_options, quelmar_options = rest[:split], rest[split + 1:]


def native(defines, tag):
    exe = "%s.%s.exe" % (prefix, tag)
    subprocess.run(["clang-19", "-O1", "-w", "-I", include, "-Dmain=program", program,
                    os.path.join(inputs, "native.c"), "-o", exe] + clang_options + defines, check=True)
    out = subprocess.run([exe, "--all"] + ranges.split(","), capture_output=True, text=True,
                         check=True).stdout.strip().splitlines()[-1]
    runs, _, warns = out.split()[0], None, out.split()[2]
    return "native %s/%s" % (warns, runs)


def verdict(defines, tag, extra=()):
    p = subprocess.run([sys.executable, os.path.join(inputs, "verdict.py"), program, include,
                        "%s.%s" % (prefix, tag)] + clang_options + defines + ["--quelmar"] + quelmar_options
                       + list(extra), capture_output=True, text=True)
    lines = (p.stdout + p.stderr).splitlines()
    answer = next((l.split(": ", 1)[1] for l in lines if l.startswith("verdict: ")), None)
    if answer is None:
        return "no verdict (status %d: %s)" % (p.returncode, " | ".join(lines[-3:]))
    parts = [answer]
    for key, name in (("replay: ", "replay"), ("harness -O0: ", "harness -O0"),
                      ("harness -O1: ", "harness -O1"), ("replay original: ", "original")):
        line = next((l for l in lines if l.startswith(key)), None)
        if line is not None:
            parts.append("%s %s" % (name, "reached" if "warn reached" in line else "NOT reached: " + line))
    return ", ".join(parts)


for case in cases.split(","):
    for reach in (False, True):
        defines = ["-DCASE=" + case] + (["-DREACH"] if reach else [])
        tag = case + (".reach" if reach else "")
        line = "%s, %s" % (native(defines, tag), verdict(defines, tag))
        if line.endswith(", unsat"):
            bounds = verdict(defines, tag + ".bounds", ["--unwind-check"])
            line += ", bounds cover every run" if bounds == "unsat" else ", bounds: " + bounds
        print("case %s%s: %s" % (case, " reach" if reach else "", line), flush=True)
