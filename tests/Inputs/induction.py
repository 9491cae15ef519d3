"""Compiles a C program, writes the step of k-induction for each K asked
and asks z3 and cvc5.

usage: induction.py PROGRAM.c INCLUDE_DIR OUTPUT_PREFIX [clang options...]
                    [--ks K,K,...] [--timeout SECONDS]
                    [--quelmar quelmar options...]

The program is compiled as horn.py compiles it (clang-19 -O1
-fno-discard-value-names; the module must hold a warn call). For each K
(1 by default) it is translated with quelmar --smt2 --kinduction K (plus
the options after --quelmar) into OUTPUT_PREFIX.kK.smt2, and each solver
is asked with a limit of SECONDS (20 by default) and 3 GB of memory.

Prints one line per K: "K=1: z3 unsat, cvc5 unsat" (any answer other
than sat or unsat, a timeout or an error, is printed as it stands:
"unknown", "timeout", "error: ..."); where quelmar fails, "K=1: quelmar
status 2" and its messages. The step's unsat means that no run reaches a
warn without a stop; its sat is no answer.
"""
import os
import resource
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import horn  # noqa: E402

MEMORY = 3 * 1024 ** 3


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))


def ask(command, seconds):
    """A solver's answer: sat, unsat, or what else it printed."""
    try:
        r = subprocess.run(command, capture_output=True, text=True, timeout=seconds + 15,
                           preexec_fn=limit_memory)
    except subprocess.TimeoutExpired:
        return "timeout"
    out = r.stdout.strip()
    if r.returncode < 0:
        return "signal %d" % -r.returncode
    if out in ("sat", "unsat") and not r.stderr:
        return out
    if "timeout" in out or "interrupted by timeout" in r.stderr:
        return "timeout"
    return "error: " + (out + " " + r.stderr.strip()).strip().splitlines()[0]


def main():
    argv = sys.argv[1:]
    ks = ["1"]
    if "--ks" in argv:
        at = argv.index("--ks")
        ks = argv[at + 1].split(",")
        argv = argv[:at] + argv[at + 2:]
    program, include, prefix, extra, passes, flags, seconds = horn.options(argv)
    if "--timeout" not in argv:
        seconds = 20
    ll = prefix + ".ll"
    if not horn.compiled_with_warn(program, include, ll, extra, passes, flags):
        return 1
    for k in ks:
        smt2 = "%s.k%s.smt2" % (prefix, k)
        if os.path.exists(smt2):
            os.remove(smt2)
        q = subprocess.run(["quelmar", "--smt2", "--kinduction", k, ll, "-o", smt2] + flags,
                           capture_output=True, text=True)
        if q.returncode != 0:
            print("K=%s: quelmar status %d" % (k, q.returncode))
            sys.stdout.write(q.stdout + q.stderr)
            continue
        z3 = ask(["z3", "-memory:%d" % (MEMORY // 1024 ** 2), "-T:%d" % seconds, smt2], seconds)
        cvc5 = ask(["cvc5", "--tlimit=%d" % (seconds * 1000), smt2], seconds)
        print("K=%s: z3 %s, cvc5 %s" % (k, z3, cvc5))
    return 0


if __name__ == "__main__":
    sys.exit(main())
