"""Compiles a C program, translates it with --smt2 --horn and asks z3.

usage: horn.py PROGRAM.c INCLUDE_DIR OUTPUT_PREFIX [clang options...]
               [--timeout SECONDS] [--quelmar quelmar options...]

The program is compiled as verdict.py compiles it: clang-19 -O1
-fno-discard-value-names (a later -O2 among the clang options wins;
--opt=PASSES runs opt-19 -passes=PASSES on the compiled module), and the
module must still hold a call of verif_warn or of a function that the
options take as a warn, unless the program says "NO-WARN-CALL" or the
options add warns of their own (--check-ub, --check-overflow,
--check-memory). It is translated with quelmar --smt2 --horn (plus the
options after --quelmar) into OUTPUT_PREFIX.horn.smt2, and z3 is asked with
-T:SECONDS (10 by default; the run is also killed a little after that).

Prints one line, "z3 horn: safe" (z3 says sat: an invariant exists),
"z3 horn: unsafe" (unsat: a run reaches a warn without a stop),
"z3 horn: unknown" or "z3 horn: timeout", then the script's head as it
stands: every line before the first clause (comments, set-logic,
set-option, the predicates' declarations). z3's time goes to
standard error ("z3 time: S s"); no check is made of it. Exits 1 when the
compiled module holds no warn call, quelmar fails, or z3 prints anything
else (an error).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import replay  # noqa: E402

ADDS_WARNS = ("--check-ub", "--check-overflow", "--check-memory")


def head(path):
    """The lines that head a Horn script, up to its first clause: comments,
    set-logic, set-option and the predicates' declarations."""
    lines = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("(assert"):
                break
            lines.append(line)
    return "".join(lines)


def ask_z3(path, seconds):
    """z3's answer to a Horn script and the seconds it took: "safe",
    "unsafe", "unknown", "timeout", or None after any other output."""
    start = time.monotonic()
    try:
        r = subprocess.run(["z3", "-T:%d" % seconds, path], capture_output=True, text=True,
                           timeout=seconds + 15)
    except subprocess.TimeoutExpired:
        return "timeout", time.monotonic() - start, ""
    took = time.monotonic() - start
    out = r.stdout.strip()
    answers = {"sat": "safe", "unsat": "unsafe", "unknown": "unknown", "timeout": "timeout"}
    if r.returncode < 0:
        return None, took, "z3 ends on signal %d\n" % -r.returncode
    if r.stderr or out not in answers:
        return None, took, r.stdout + r.stderr
    return answers[out], took, ""


def options(argv):
    """The program's arguments as replay.program_arguments reads them, and
    --timeout SECONDS (default) taken out of clang's."""
    program, include, prefix, extra, passes, flags = replay.program_arguments(argv)
    seconds = 10
    if "--timeout" in extra:
        at = extra.index("--timeout")
        seconds = int(extra[at + 1])
        extra = extra[:at] + extra[at + 2:]
    return program, include, prefix, extra, passes, flags, seconds


def compiled_with_warn(program, include, ll, extra, passes, flags):
    """Compiles the program to ll; false, with the reason printed, when the
    module holds no warn call that the program or the options want."""
    replay.compile_program(program, include, ll, extra, passes)
    warns = replay.warn_names(flags)
    text = open(ll, encoding="utf-8").read()
    wanted = "NO-WARN-CALL" not in open(program, encoding="utf-8").read()
    if wanted and not any(f in ADDS_WARNS for f in flags):
        if not any(" call " in l and any(" @%s(" % w in l for w in warns) for l in text.splitlines()):
            print("the compiled module holds no call of %s" % " or ".join(warns))
            return False
    return True


def main():
    program, include, prefix, extra, passes, flags, seconds = options(sys.argv[1:])
    ll, smt2 = prefix + ".ll", prefix + ".horn.smt2"
    if not compiled_with_warn(program, include, ll, extra, passes, flags):
        return 1
    if os.path.exists(smt2):
        os.remove(smt2)
    q = subprocess.run(["quelmar", "--smt2", "--horn", ll, "-o", smt2] + flags, capture_output=True, text=True)
    if q.returncode != 0:
        print("quelmar: status %d" % q.returncode)
        sys.stdout.write(q.stdout + q.stderr)
        return 1
    answer, took, problem = ask_z3(smt2, seconds)
    sys.stderr.write("z3 time: %.2f s\n" % took)
    if answer is None:
        print("z3 horn: rejected")
        sys.stdout.write(problem)
        return 1
    print("z3 horn: %s" % answer)
    sys.stdout.write(head(smt2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
