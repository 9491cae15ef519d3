"""A Csmith program as two reachability questions with known answers.

usage: csmith_case.py SEED WORK_DIR [--hash crc|mix] [--opt LEVEL]
                      [--unwind N] [--check-bound] [--too-small]
                      [--solvers z3,cvc5] [--timeout SECONDS] [--quelmar PATH]

Csmith (--seed SEED and the fixed OPTIONS below: few functions, no
pointers, structs, unions, volatiles or jumps, one-dimensional arrays of at
most 4 elements, shallow blocks) writes a program without input that hashes
its globals into a checksum at the end of main. Its csmith.h is replaced by
the one csmith_h() writes, with no printf and one of two hashes (--hash):
crc (the default), the same CRC-32 as Csmith's, on a table given as a
constant initialiser instead of one that crc32_gentab computes with loops
at run time; or mix, shifts, adds and xors on each 64-bit value, without a
table. Its platform_main_end prints the checksum natively and, where
CSMITH_EXPECTED is defined, becomes
`if (crc == CSMITH_EXPECTED) verif_warn();`.

The checksum comes from a native run (clang-19 -O1); with crc it must equal
the one the program prints with Csmith's own csmith.h. Then the program is
compiled to IR (--opt: a clang level, default O1 as tests/Inputs/verdict.py
does, which folds most of what the program computes into constants; or
mem2reg, -O0 and opt-19 -passes=mem2reg, which keeps its globals, local
arrays and calls in memory) twice, with CSMITH_EXPECTED the native checksum
(a warn that the one run of the program reaches: sat) and that plus 1 (a
warn that no run reaches: unsat), each translated with
quelmar --smt2 --entry main --unwind N (default 8) and given to each solver
(one run, --timeout seconds, default 60). With --check-bound a third script,
--unwind-check on the first variant, asks whether the run goes beyond the
bounds (it must not: unsat, else the warn's answers say nothing).

Prints, one line each:
  seed SEED: checksum 0xXXXXXXXX, N lines
  sat: z3 <answer> <seconds>s, cvc5 <answer> <seconds>s (approximations: A)
  unsat: z3 <answer> ..., cvc5 ... (approximations: A)
  bound: z3 <answer> ..., cvc5 ... (approximations: A)    (with --check-bound)
where A is "none" when the script's head says it is exact, else the number
of approximations it lists.
and exits 0 if every answer was the expected one, 1 otherwise. With
--too-small the run is expected to go beyond the bound: the warn on the
checksum unsat and the bound's script sat. The files
(SEED.c, csmith.h, the .ll and .smt2 of each variant) stay in WORK_DIR.
bench/run.py --only csmith uses the functions here.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

CSMITH_INCLUDE = "/usr/include/csmith"
OPTIONS = ["--max-funcs", "3", "--no-volatiles", "--no-volatile-pointers", "--no-bitfields",
           "--no-unions", "--no-structs", "--no-pointers", "--no-jumps", "--no-argc",
           "--no-builtins", "--no-float", "--max-array-dim", "1", "--max-array-len-per-dim", "4",
           "--max-block-depth", "2", "--max-block-size", "3", "--max-expr-complexity", "4",
           "--concise", "--quiet"]
INCLUDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "include")


def crc_table():
    table = []
    for i in range(256):
        crc = i
        for _ in range(8):
            crc = (crc >> 1) ^ 0xEDB88320 if crc & 1 else crc >> 1
        table.append(crc)
    return table


# The hash of the globals: Csmith's CRC-32 on a constant table (the checksum
# Csmith's own csmith.h prints), or a table-free mix of shifts, adds and
# xors on each 64-bit value (no table loads for the solvers to follow).
HASHES = ("crc", "mix")


def hash_functions(kind):
    if kind == "mix":
        return """static void crc32_gentab(void) {}

static void transparent_crc(uint64_t val, char *vname, int flag) {
  uint64_t h = crc32_context ^ val;
  (void)vname;
  (void)flag;
  h += h << 10;
  h ^= h >> 6;
  h += h << 3;
  h ^= h >> 11;
  crc32_context = (uint32_t)(h ^ (h >> 32));
}

static void transparent_crc_bytes(char *ptr, int nbytes, char *vname, int flag) {
  int i;
  for (i = 0; i < nbytes; i++)
    transparent_crc((uint8_t)ptr[i], vname, flag);
}
"""
    rows = ",\n".join("  " + ", ".join("0x%08XU" % v for v in crc_table()[k:k + 8])
                      for k in range(0, 256, 8))
    return """static const uint32_t crc32_tab[256] = {
%s
};

static void crc32_gentab(void) {}

static void crc32_byte(uint8_t b) {
  crc32_context = ((crc32_context >> 8) & 0x00FFFFFF) ^ crc32_tab[(crc32_context ^ b) & 0xFF];
}

static void crc32_8bytes(uint64_t val) {
  int k;
  for (k = 0; k < 64; k += 8)
    crc32_byte((val >> k) & 0xff);
}

static void transparent_crc(uint64_t val, char *vname, int flag) {
  (void)vname;
  (void)flag;
  crc32_8bytes(val);
}

static void transparent_crc_bytes(char *ptr, int nbytes, char *vname, int flag) {
  int i;
  (void)vname;
  (void)flag;
  for (i = 0; i < nbytes; i++)
    crc32_byte(ptr[i]);
}
""" % rows


def csmith_h(kind="crc"):
    """The replacement of Csmith's csmith.h (found first on the include path;
    random_inc.h and the rest come from Csmith's directory)."""
    return """/* Csmith's runtime with a hash of the globals that quelmar can follow
   and no output but the checksum: written by csmith_case.py (%s). */
#ifndef RANDOM_RUNTIME_H
#define RANDOM_RUNTIME_H
#include <float.h>
#include <math.h>
#include <string.h>
#define __STDC_LIMIT_MACROS
#include "random_inc.h"
#include "verif.h"

static uint32_t crc32_context = 0xFFFFFFFFUL;

%s
#ifdef CSMITH_EXPECTED
#define platform_main_end(crc, flag)                                           \\
  do {                                                                         \\
    if ((uint32_t)(crc) == (uint32_t)(CSMITH_EXPECTED))                        \\
      verif_warn();                                                            \\
  } while (0)
#else
#define platform_main_end(crc, flag) printf("checksum = %%X\\n", (uint32_t)(crc))
#endif
#endif
""" % (kind, hash_functions(kind))


def generate(seed, work, kind="crc"):
    """Writes WORK/SEED.c and WORK/csmith.h (hash kind); returns the
    program's path."""
    program = os.path.join(work, "%d.c" % seed)
    # csmith writes platform.info into its working directory.
    subprocess.run(["csmith", "--seed", str(seed), "-o", os.path.abspath(program)] + OPTIONS,
                   check=True, stdout=subprocess.DEVNULL, cwd=work)
    with open(os.path.join(work, "csmith.h"), "w") as f:
        f.write(csmith_h(kind))
    return program


def native_checksum(program, work, includes):
    """The checksum the program prints when compiled with includes first."""
    exe = os.path.join(work, "native")
    subprocess.run(["clang-19", "-O1", "-w"] + ["-I" + d for d in includes] +
                   ["-I", CSMITH_INCLUDE, "-I", INCLUDE, program, "-o", exe], check=True)
    out = subprocess.run([exe], capture_output=True, timeout=60, check=True).stdout.decode()
    m = re.search(r"checksum = ([0-9A-F]+)", out)
    if not m:
        sys.exit("%s printed no checksum: %r" % (program, out))
    return int(m.group(1), 16)


def checksum(program, work, kind="crc"):
    """The native checksum; with the crc hash, the same with Csmith's
    csmith.h and with ours."""
    ours = native_checksum(program, work, [work])
    if kind != "crc":
        return ours
    theirs = native_checksum(program, work, [])
    if ours != theirs:
        sys.exit("%s: checksum 0x%08X with our csmith.h, 0x%08X with Csmith's" % (program, ours, theirs))
    return ours


def variant(program, work, expected, name, opt="O1"):
    """The IR of the program whose main warns if the checksum is expected;
    opt is a clang level (O0 to O3) or mem2reg: -O0 without optnone, then
    opt-19 -passes=mem2reg, which keeps every global, array and call."""
    ll = os.path.join(work, name + ".ll")
    level = ["-O0", "-Xclang", "-disable-O0-optnone"] if opt == "mem2reg" else ["-" + opt]
    subprocess.run(["clang-19"] + level + ["-w", "-fno-discard-value-names", "-I", work,
                    "-I", CSMITH_INCLUDE, "-I", INCLUDE, "-DCSMITH_EXPECTED=0x%08XU" % (expected & 0xFFFFFFFF),
                    "-emit-llvm", "-S", program, "-o", ll], check=True)
    if opt == "mem2reg":
        subprocess.run(["opt-19", "-S", "-passes=mem2reg", ll, "-o", ll], check=True)
    return ll


def translate(quelmar, ll, smt2, unwind, extra=()):
    """Seconds that quelmar --smt2 --entry main --unwind N took."""
    start = time.perf_counter()
    subprocess.run([quelmar, "--smt2", "--entry", "main", "--unwind", str(unwind), ll, "-o", smt2] +
                   list(extra), check=True)
    return time.perf_counter() - start


def approximations(smt2):
    """What the script's head says of its approximations: "none" or their
    number."""
    with open(smt2) as f:
        for line in f:
            m = re.match(r"; approximations(?:: (none)| \((\d+)\))", line)
            if m:
                return m.group(1) or m.group(2)
    return "not said"


def solve(solver, script, timeout):
    """(seconds, answer) of one run; answer is "timeout" when stopped."""
    cmd = [solver, "-smt2", script] if os.path.basename(solver) == "z3" else [solver, "--lang=smt2", script]
    start = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        out, _ = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        return time.perf_counter() - start, "timeout"
    words = out.decode(errors="replace").split()
    return time.perf_counter() - start, words[0] if words else "no-answer"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("seed", type=int)
    p.add_argument("work")
    p.add_argument("--unwind", type=int, default=8)
    p.add_argument("--opt", default="O1")
    p.add_argument("--solvers", default="z3,cvc5")
    p.add_argument("--timeout", type=int, default=60)
    p.add_argument("--quelmar", default=shutil.which("quelmar") or "quelmar")
    p.add_argument("--check-bound", action="store_true")
    p.add_argument("--hash", choices=HASHES, default="crc")
    p.add_argument("--too-small", action="store_true",
                   help="expect the run to go beyond the bound: the checksum's warn unsat, "
                   "the bound's script sat")
    args = p.parse_args()
    answers = {"sat": "sat", "unsat": "unsat", "bound": "unsat"}
    if args.too_small:
        answers.update(sat="unsat", bound="sat")
    os.makedirs(args.work, exist_ok=True)
    program = generate(args.seed, args.work, args.hash)
    crc = checksum(program, args.work, args.hash)
    with open(program) as f:
        lines = sum(1 for _ in f)
    print("seed %d: checksum 0x%08X, %d lines" % (args.seed, crc, lines))
    cases = [("sat", crc, ()), ("unsat", crc + 1, ())]
    if args.check_bound:
        cases.append(("bound", crc, ("--unwind-check",)))
    ok = True
    for want, expected, extra in cases:
        ll = variant(program, args.work, expected, "%d.%s" % (args.seed, want), args.opt)
        smt2 = ll[:-3] + ".smt2"
        translate(args.quelmar, ll, smt2, args.unwind, extra)
        cells = []
        exact = approximations(smt2)
        for solver in args.solvers.split(","):
            seconds, answer = solve(solver, smt2, args.timeout)
            cells.append("%s %s %.2fs" % (solver, answer, seconds))
            ok &= answer == answers[want]
        print("%s: %s (approximations: %s)" % (want, ", ".join(cells), exact), flush=True)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
