#!/usr/bin/env python3
"""Verdicts of quelmar --smt2 on SV-COMP reachability tasks (unreach-call).

For each task of a directory with a manifest.tsv (columns task, category,
expected, data_model, input_file, ...; inputs under tasks/), it does what a
user would do today:

  1. compile the task with clang-19 to IR without LLVM's passes (-m32 for
     ILP32 and for `-`, the old format, whose categories were 32-bit; -m64
     for LP64), with the errors clang makes of old C (implicit declarations,
     implicit int, int-pointer conversions) turned back into warnings, and
     -std=gnu89 as a second try;
  2. link a small shim over it (llvm-link-19 --override) that maps SV-COMP's
     conventions onto the markers: reach_error() and __VERIFIER_error()
     become verif_warn() followed by abort(), __VERIFIER_assume(c) a
     verif_stop() (and abort()) where c does not hold; __VERIFIER_nondet_*
     stay external declarations, so their results are free values. The
     shim's functions are always_inline, and a static reach_error is made
     external first so that the override reaches it;
  3. internalize every symbol but main and run opt-19's default<O1> or
     default<O2> pipeline, so that helpers are inlined into main;
  4. translate with quelmar --smt2 --entry main (every call main makes to
     a function with a body followed) and solve with z3 and cvc5. With
     --unwind N, loops and recursion are unwound N times; where no run
     within the bounds reaches a warn, a second script (--unwind-check)
     asks whether a run goes beyond them: unsat makes the answer a proof,
     sat makes the task unknown at that bound.

  5. where the task is unknown at the bound, the solvers ran out of time
     on the bounded questions, or quelmar refused it for a loop,
     translate again with quelmar --smt2 --entry main --horn (loops
     not unwound: constrained Horn clauses with a predicate per loop
     header) and ask z3 alone, with the same limit. Its answer is the
     reverse of the bounded script's: sat means an invariant exists, no
     run of any length reaches a warn (a proof: of a task expected false
     it is a WRONG proof, which the report names loudly); unsat means a
     run reaches a warn. --no-horn skips this step.

Only main's runs count, which --entry main gives. With --per-function
quelmar checks every function with a body instead, as it did before it
followed calls: where a warn remains in another function (a recursive
helper, say) and the answer is sat, the script asks again with the warns
outside main disabled; when main alone is unsat the task is classed
sat-outside-main.

Classes: correct-true (unsat, expected true), correct-false (sat, expected
false), wrong-unsat (unsat, expected false), spurious-sat (sat, expected
true), sat-outside-main, unknown (with --unwind: unsat within the bounds,
but some run goes beyond them), refused (quelmar exit 1, grouped by its first
message line), compile-error, timeout (no solver answered), disagree (z3 and
cvc5 answered differently), solver-error, script-error (a fault of this
script; the run then ends with status 1). A task where one solver answers
and the other times out takes the answer.

Every sat answer is replayed (--no-replay skips it): z3's model (cvc5's
where z3 finds none in time) goes to
quelmar --explain, and the harness it writes (--harness) is compiled with
the module quelmar translated (opt.ll) at -O0, with the task's data model,
and run: the replay is confirmed when the run reaches the warn (status 1
and the harness's line). Without a 32-bit C library to link with, an
ILP32 task's module is replayed on the host's 64-bit target (its types
stay the IR's; only pointers in memory grow), and says so. The report counts the confirmed correct-false
answers and names the others.

For sat answers it names what the warn depends on: the values that quelmar
leaves free (loads, floating point, addresses, calls, undef, arguments of a
function other than main) reached backwards from the branch conditions of
the blocks that lead to a warn. A benchmark, not a test: it prints figures,
whatever the verdicts.

--list adds one line per task; its warn column says "outside" where a warn
remains outside main after optimisation and "none" where no warn remains.

  bench/verdicts.py [--opt O1|O2] [--timeout 20] [--jobs N] [--keep DIR]
                    [--only T1,T2] [--unwind N] [--list] [--no-horn]
                    [--quelmar build/quelmar] [DIR]
"""
import argparse
import collections
import concurrent.futures
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
LLVM = "/usr/lib/llvm-19/bin"

# What the task's error and assume functions become. The shim's definitions
# replace the task's own (llvm-link --override); it is compiled with the
# task's flags so that the two modules share a data layout. always_inline:
# the inliner finds calls of a noreturn error function cold and keeps them.
SHIM = r"""#include "verif.h"
#define INLINE __attribute__((always_inline))
void abort(void);
INLINE void reach_error(void) { verif_warn(); abort(); }
INLINE void __VERIFIER_error(void) { verif_warn(); abort(); }
INLINE void __VERIFIER_assume(int c) {
  if (!c) {
    verif_stop();
    abort();
  }
}
"""
SHIM_NAMES = ("reach_error", "__VERIFIER_error", "__VERIFIER_assume")

# Errors that clang makes of old C by default; real tasks need them as
# (silenced) warnings.
LENIENT = ["-w", "-Wno-error=implicit-function-declaration",
           "-Wno-error=implicit-int", "-Wno-error=int-conversion",
           "-Wno-error=incompatible-pointer-types",
           "-Wno-error=incompatible-function-pointer-types",
           "-Wno-error=return-type", "-Wno-error=return-mismatch",
           "-Wno-error=deprecated-non-prototype"]

CLASSES = ["correct-true", "correct-false", "wrong-unsat", "spurious-sat",
           "sat-outside-main", "unknown", "refused", "compile-error", "timeout",
           "disagree", "solver-error", "script-error"]
# What z3 makes of the Horn clauses of a task unknown at the bound or
# refused for a loop, against the expected verdict.
HORN_CLASSES = ["proved", "WRONG-proof", "unsafe", "unsafe-expected-true",
                "unknown", "timeout", "refused", "error"]
HORN_MEANING = {"proved": "sat: proved safe, expected true",
                "WRONG-proof": "sat: proved safe, but expected false",
                "unsafe": "unsat: a run reaches a warn, expected false",
                "unsafe-expected-true": "unsat: a run reaches a warn, but expected true",
                "unknown": "z3 answered unknown",
                "timeout": "z3 did not answer within the limit",
                "refused": "quelmar refused --horn",
                "error": "z3 rejected the clauses or failed"}
LOOP_REFUSAL = re.compile(r"\bloop\b")

SHORT = {"correct-true": "ok-T", "correct-false": "ok-F", "wrong-unsat": "wrongU",
         "spurious-sat": "spurS", "sat-outside-main": "outM", "unknown": "unkn",
         "refused": "refus",
         "compile-error": "cc-err", "timeout": "t/o", "disagree": "disag",
         "solver-error": "s-err", "script-error": "script"}


# --------------------------------------------------------------------------
# Running tools

def run(cmd, timeout=None, cwd=None):
    """(status, stdout, stderr, seconds); status None after a time-out."""
    start = time.perf_counter()
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=timeout, cwd=cwd)
        status, out, err = p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired as e:
        status, out, err = None, e.stdout or b"", e.stderr or b""
    return (status, out.decode(errors="replace"), err.decode(errors="replace"),
            time.perf_counter() - start)


def first_line(text):
    for line in text.splitlines():
        if line.strip():
            return line.strip()
    return ""


def compile_c(src, out, triple_flags, opt, work):
    """Compiles src to textual IR; on failure tries -std=gnu89. Returns None
    or the first error line, without its file and position."""
    base = ["clang-19"] + triple_flags + [
        "-" + opt, "-Xclang", "-disable-llvm-passes", "-fno-discard-value-names",
        "-emit-llvm", "-S", "-I", os.path.join(REPO, "include")] + LENIENT
    error = None
    for std in ([], ["-std=gnu89"]):
        status, _, err, _ = run(base + std + [src, "-o", out], timeout=300, cwd=work)
        if status == 0:
            return None
        if error is None:
            error = next((l for l in err.splitlines() if "error:" in l),
                         first_line(err)) or "clang status %s" % status
            error = re.sub(r'^.*?:\d+:\d+: ', "", error)
    return error


def fp_exp(script):
    """cvc5 1.0 decides formats other than Float32 and Float64 only with
    --fp-exp, which the script's head asks for."""
    with open(script, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.startswith((";", "(set-logic")):
                break
            if "only with --fp-exp" in line:
                return ["--fp-exp"]
    return []


def solve(solver, script, timeout, work, keep_as):
    """'sat', 'unsat', 'timeout' or 'error: ...', and the seconds taken."""
    if solver == "z3":
        cmd = ["z3", "-smt2", "-T:%d" % max(1, round(timeout)), script]
    else:
        cmd = ["cvc5", "--lang", "smt2", "--tlimit=%d" % int(timeout * 1000)]
        cmd += fp_exp(os.path.join(work, script)) + [script]
    status, out, err, seconds = run(cmd, timeout=timeout + 10, cwd=work)
    with open(keep_as, "w") as f:
        f.write(out + err)
    answer = first_line(out)
    if answer in ("sat", "unsat"):
        return answer, seconds
    if status is None or answer in ("timeout", "unknown") or "timeout" in err:
        return "timeout", seconds
    return "error: " + (first_line(err) or answer or "status %s" % status), seconds


def solve_horn(script, timeout, work, keep_as):
    """z3 on a HORN script: 'sat', 'unsat', 'unknown', 'timeout' or
    'error: ...', and the seconds taken."""
    status, out, err, seconds = run(["z3", "-smt2", "-T:%d" % max(1, round(timeout)), script],
                                    timeout=timeout + 10, cwd=work)
    with open(keep_as, "w") as f:
        f.write(out + err)
    answer = first_line(out)
    # z3 skips a clause it cannot read, says so, and answers for the others:
    # that answer proves nothing.
    rejected = next((l.strip() for l in out.splitlines() if l.startswith("(error")), None)
    if rejected or status not in (0, None):
        last = out.strip().splitlines()[-1] if out.strip() else ""
        what = re.sub(r'line \d+ column \d+: ', "", rejected or first_line(err) or "status %s" % status)
        return "error: %s%s" % (what, " (z3 answered %s all the same)" % last if last in ("sat", "unsat") else ""), seconds
    if answer in ("sat", "unsat", "unknown"):
        return answer, seconds
    if status is None or answer == "timeout" or "timeout" in err:
        return "timeout", seconds
    return "error: " + (first_line(err) or answer or "status %s" % status), seconds


def combine(answers):
    """One answer from the two solvers' answers."""
    definite = {a for a in answers if a in ("sat", "unsat")}
    if len(definite) == 2:
        return "disagree"
    if definite:
        return definite.pop()
    if all(a == "timeout" for a in answers):
        return "timeout"
    return next(a for a in answers if a.startswith("error"))


# --------------------------------------------------------------------------
# Reading textual IR: just enough to find the warns and what they depend on

DEFINE = re.compile(r'^define\b[^@]*@("(?:[^"\\]|\\.)*"|[-\w.$]+)\(')
LABEL = re.compile(r'^("(?:[^"\\]|\\.)*"|[-\w.$]+):')
LOCAL = re.compile(r'%("(?:[^"\\]|\\.)*"|[-\w.$]+)')
ASSIGN = re.compile(r'^\s+%("(?:[^"\\]|\\.)*"|[-\w.$]+) = (.*)$')
CALLEE = re.compile(r'\bcall\b.*?@("(?:[^"\\]|\\.)*"|[-\w.$]+)\(')
WARN_CALL = re.compile(r'\bcall\b.*@verif_warn\(')

# Floating-point arithmetic, comparisons, conversions and the intrinsics
# the FloatingPoint theory has are exact; these intrinsics are free.
FLOAT_CALLS = re.compile(r'@llvm\.(experimental\.constrained\.)?(a?sin|a?cos|a?tan|sinh|cosh|tanh|exp|exp2|'
                         r'exp10|log|log2|log10|pow|powi|ldexp|frexp|canonicalize)\.(f|v|bf)')
# Intrinsics that --smt2 encodes exactly (prefixes of their names).
EXACT_INTRINSICS = ("llvm.smin.", "llvm.smax.", "llvm.umin.", "llvm.umax.",
                    "llvm.abs.", "llvm.fshl.", "llvm.fshr.", "llvm.bswap.",
                    "llvm.bitreverse.", "llvm.ctpop.", "llvm.ctlz.", "llvm.cttz.",
                    "llvm.sadd.sat.", "llvm.uadd.sat.", "llvm.ssub.sat.",
                    "llvm.usub.sat.", "llvm.expect.", "llvm.sadd.with.overflow.",
                    "llvm.uadd.with.overflow.", "llvm.ssub.with.overflow.",
                    "llvm.usub.with.overflow.", "llvm.smul.with.overflow.",
                    "llvm.umul.with.overflow.",
                    # floating point
                    "llvm.fabs.", "llvm.copysign.", "llvm.sqrt.", "llvm.fma.",
                    "llvm.fmuladd.", "llvm.minnum.", "llvm.maxnum.", "llvm.minimum.",
                    "llvm.maximum.", "llvm.floor.", "llvm.ceil.", "llvm.trunc.",
                    "llvm.round.", "llvm.roundeven.", "llvm.rint.", "llvm.nearbyint.",
                    "llvm.lround.", "llvm.llround.", "llvm.lrint.", "llvm.llrint.",
                    "llvm.fptosi.sat.", "llvm.fptoui.sat.", "llvm.is.fpclass.",
                    "llvm.experimental.constrained.")


class Function:
    def __init__(self, name, header):
        self.name = name
        self.args = set(LOCAL.findall(header[header.index("("):]))
        self.blocks = []          # [label, [instruction lines]]
        self.defs = {}            # value -> instruction text (after '= ')

    def warn_blocks(self):
        return [b for b, lines in self.blocks if any(WARN_CALL.search(l) for l in lines)]


def open_switch(code):
    return code.lstrip().startswith("switch") and code.count("[") > code.count("]")


def parse_functions(ll_text):
    functions, current = [], None
    for line in ll_text.splitlines():
        if current is None:
            m = DEFINE.match(line)
            if m:
                current = Function(m.group(1).strip('"'), line)
                current.blocks.append(["entry.0", []])
            continue
        if line.startswith("}"):
            functions.append(current)
            current = None
            continue
        m = LABEL.match(line)
        if m:
            if current.blocks[-1][1] or current.blocks[-1][0] != "entry.0":
                current.blocks.append([m.group(1), []])
            else:
                current.blocks[-1][0] = m.group(1)
            continue
        code = line.split(";", 1)[0].rstrip() if '"' not in line else line
        if not code.strip():
            continue
        lines = current.blocks[-1][1]
        if lines and open_switch(lines[-1]):
            lines[-1] += " " + code.strip()  # a switch's cases, one a line
            continue
        lines.append(code)
        m = ASSIGN.match(code)
        if m:
            current.defs[m.group(1)] = m.group(2)
    return functions


def successors(lines):
    term = lines[-1] if lines else ""
    return LOCAL.findall(term[term.find("label"):]) if "label" in term else []


def leaf_kind(text, defined):
    """What quelmar leaves free about a value defined by text, as (kind,
    detail), or None when the value is computed from its operands (then they
    are followed). defined: the names of the module's functions with a body."""
    op = text.split()[0]
    if op == "load":
        return "load", "load"
    if op in ("call", "tail") and FLOAT_CALLS.search(text):
        return "floating point", "floating point"
    if op in ("getelementptr", "alloca"):
        return "address", "address"
    if op in ("extractelement", "insertelement", "shufflevector", "insertvalue"):
        return "vector or aggregate", "vector or aggregate"
    if op == "va_arg":
        return "va_arg", "va_arg"
    if op in ("call", "tail", "musttail", "notail", "invoke"):
        m = CALLEE.search(text)
        callee = m.group(1).strip('"') if m else None
        if callee is None:
            return "indirect call", "indirect call"
        if callee.startswith("__VERIFIER_nondet"):
            return "nondet", callee
        if callee.startswith(EXACT_INTRINSICS):
            return None
        if callee in defined:
            return "call of a function not inlined", "call " + callee
        return "call of an external function", "call " + callee
    return None


def dependencies(functions, names):
    """The free values that the branch conditions leading to a warn in the
    functions named depend on: (sorted kinds, sorted details)."""
    kinds, details = set(), set()
    defined = {f.name for f in functions}
    for f in functions:
        if f.name not in names:
            continue
        targets = set(f.warn_blocks())
        if not targets:
            continue
        succ = {b: successors(lines) for b, lines in f.blocks}
        reaching, changed = set(targets), True
        while changed:
            changed = False
            for b, s in succ.items():
                if b not in reaching and reaching.intersection(s):
                    reaching.add(b)
                    changed = True
        work = []
        for b, lines in f.blocks:
            if b in reaching and lines and re.match(r'\s*(br i1|switch)', lines[-1]):
                term = lines[-1]
                work += LOCAL.findall(term.split("label")[0])
                if re.search(r'\b(undef|poison)\b', term.split("label")[0]):
                    kinds.add("undef")
                    details.add("undef")
        seen = set()
        while work:
            v = work.pop()
            if v in seen:
                continue
            seen.add(v)
            if v in f.args:
                kinds.add("argument" if f.name == "main" else "argument of a helper")
                details.add("argument of " + f.name)
                continue
            text = f.defs.get(v)
            if text is None:
                continue
            kind = leaf_kind(text, defined)
            if kind:
                if kind[0] != "nondet":
                    kinds.add(kind[0])
                    details.add(kind[1])
                continue
            operands = re.sub(r'@llvm\.[-\w.$]+\(', "(", text)
            if text.startswith("phi"):
                # [ value, %label ] pairs: the labels are not operands.
                operands = " ".join(re.findall(r'\[\s*([^,\]]+),', text))
            if re.search(r'\b(undef|poison)\b', operands):
                kinds.add("undef")
                details.add("undef")
            if re.search(r'@[-\w.$]+', operands):
                kinds.add("address")
                details.add("address")
            work += LOCAL.findall(operands)
    return sorted(kinds), sorted(details)


def main_only(ll_text):
    """The module with every warn outside main turned into an ordinary call."""
    out, inside = [], None
    for line in ll_text.splitlines():
        m = DEFINE.match(line)
        if m:
            inside = m.group(1).strip('"')
        elif line.startswith("}"):
            inside = None
        if inside is not None and inside != "main":
            line = line.replace("@verif_warn(", "@verif_warn.outside_main(")
        out.append(line)
    out.append("declare void @verif_warn.outside_main(...)")
    return "\n".join(out) + "\n"


# --------------------------------------------------------------------------
# One task

def normalise(message):
    """Groups messages that differ only by the names in them ('main' is
    kept: a loop in main is not one in a helper)."""
    text = re.sub(r"'[^']*'", lambda m: m.group(0) if m.group(0) == "'main'" else "'…'",
                  message)
    text = re.sub(r'"[^"]*"', '"…"', text)
    text = re.sub(r'[%@]("[^"]*"|[-\w.$]+)', lambda m: m.group(0)[0] + "…", text)
    return text


def refusal_reason(out, err):
    lines = [l.strip() for l in (err + "\n" + out).splitlines() if l.strip()]
    if not lines:
        return "(no message)"
    reason = normalise(lines[0])
    if lines[0].startswith("Instruction not interpretable yet!") and len(lines) > 1:
        inst = re.sub(r'^%\S+ = ', "", lines[1])
        words = inst.split()
        if words and words[0] in ("tail", "musttail", "notail"):
            words = words[1:]
        reason += " (%s)" % (words[0] if words else "?")
    return reason


def replay(args, flags, work):
    """'confirmed', or why the sat answer's run was not confirmed: z3's
    model explained by quelmar, its harness compiled with opt.ll at -O0 and
    run."""
    # z3's model, or cvc5's where z3 does not find one in time.
    tried = []
    for command in (["z3", "-model", "-T:%d" % max(1, round(args.timeout)), "task.smt2"],
                    ["cvc5", "--produce-models", "--dump-models", "--tlimit=%d" % int(args.timeout * 1000)]
                    + fp_exp(os.path.join(work, "task.smt2")) + ["task.smt2"]):
        status, out, err, _ = run(command, timeout=args.timeout + 10, cwd=work)
        if status is not None and out.startswith("sat"):
            break
        tried.append("%s: %s" % (command[0], first_line(out + err) or "time-out"))
    else:
        return "no model (%s)" % ", ".join(tried)
    with open(os.path.join(work, "task.model"), "w") as f:
        f.write(out)
    unwind = [] if args.unwind is None else ["--unwind", str(args.unwind)]
    status, out, err, _ = run([args.quelmar, "--smt2", "--entry", "main"] + unwind
                              + ["opt.ll", "--explain", "task.model", "--harness", "harness.c",
                                 "-o", "task.run"], timeout=600, cwd=work)
    if status != 0:
        return "not explained: " + normalise(first_line(err) or first_line(out))
    status, out, err, _ = run(["clang-19"] + flags + ["-O0", "-w", "opt.ll", "harness.c", "-o", "replay", "-lm"],
                              timeout=300, cwd=work)
    retargeted = ""
    if status != 0 and "-m32" in flags and "cannot find" in err:
        # No 32-bit C library to link with: the module goes to the host's
        # target instead. Its types are the IR's (the harness is written
        # from them too); only the layout of pointers in memory changes.
        with open(os.path.join(work, "opt.ll")) as f:
            text = f.read()
        text = re.sub(r'^target (datalayout|triple) = .*$', "", text, flags=re.M)
        text = re.sub(r'"(target-cpu|target-features|tune-cpu)"="[^"]*"', "", text)
        with open(os.path.join(work, "replay.ll"), "w") as f:
            f.write(text)
        retargeted = " (retargeted to 64 bits)"
        status, out, err, _ = run(["clang-19", "-O0", "-w", "replay.ll", "harness.c", "-o", "replay", "-lm"],
                                  timeout=300, cwd=work)
    if status != 0:
        return "harness not built: " + re.sub(r'^.*?:\d+:\d+: ', "", first_line(
            next((l for l in err.splitlines() if "error" in l), err)))
    status, out, err, _ = run([os.path.join(work, "replay")], timeout=60, cwd=work)
    if status == 1 and "quelmar harness: warn reached" in out:
        return "confirmed" + retargeted
    if status is None:
        return "not confirmed: the run does not end"
    return "not confirmed: status %d, %s" % (status, first_line(out) or "no output")


def translate(args, ll, smt2, work, check=False):
    entry = [] if args.per_function else ["--entry", "main"]
    unwind = [] if args.unwind is None else ["--unwind", str(args.unwind)]
    status, out, err, seconds = run([args.quelmar, "--smt2"] + entry + unwind
                                    + (["--unwind-check"] if check else []) + [ll, "-o", smt2],
                                    timeout=600, cwd=work)
    return status, out, err, seconds


def wants_horn(r):
    """Unknown at the bound (a run goes beyond it), timed out on the bounded
    questions, or refused for a loop."""
    return r["cls"] in ("unknown", "timeout") or \
        (r["cls"] == "refused" and bool(LOOP_REFUSAL.search(r["detail"])))


def horn(args, r, work):
    """The task's Horn clauses (quelmar --horn, loops kept) asked of z3."""
    status, out, err, _ = run([args.quelmar, "--smt2", "--entry", "main", "--horn", "opt.ll",
                               "-o", "horn.smt2"], timeout=600, cwd=work)
    if status != 0:
        r["horn"], r["horn_detail"] = "refused", refusal_reason(out, err)
        return
    answer, r["horn_s"] = solve_horn("horn.smt2", args.timeout, work, os.path.join(work, "horn.z3.out"))
    if answer == "sat":
        r["horn"] = "proved" if r["expected"] == "true" else "WRONG-proof"
    elif answer == "unsat":
        r["horn"] = "unsafe" if r["expected"] == "false" else "unsafe-expected-true"
    elif answer in ("unknown", "timeout"):
        r["horn"] = answer
    else:
        r["horn"], r["horn_detail"] = "error", answer[len("error: "):]


def do_task(args, task, base_dir, keep_root):
    r = dict(task)
    r.update(cls=None, detail="", z3="", cvc5="", z3_s=None, cvc5_s=None,
             translate_s=None, size=None, outside=False, nowarn=False,
             depends=[], why=[], replay="", horn="", horn_detail="", horn_s=None)
    if keep_root:
        work = os.path.join(keep_root, task["task"])
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        tmp = None
    else:
        tmp = tempfile.TemporaryDirectory(prefix="verdicts-")
        work = tmp.name
    try:
        classify(args, r, base_dir, work, keep_root is not None)
        if args.horn and wants_horn(r):
            horn(args, r, work)
    except Exception as e:  # a fault of this script, never of a task
        r["cls"], r["detail"] = "script-error", "%s: %s" % (type(e).__name__, e)
    finally:
        if tmp:
            tmp.cleanup()
    return r


def classify(args, r, base_dir, work, keep):
    src = os.path.join(base_dir, "tasks", r["input_file"])
    name = os.path.basename(src)
    if not os.path.isfile(src):
        r["cls"], r["detail"] = "compile-error", "no input file " + r["input_file"]
        return
    if keep:
        shutil.copyfile(src, os.path.join(work, name))
        src = os.path.join(work, name)
    shim = os.path.join(work, "shim.c")
    with open(shim, "w") as f:
        f.write(SHIM)
    flags = ["-m64"] if r["data_model"] == "LP64" else ["-m32"]
    error = compile_c(src, os.path.join(work, "task.ll"), flags, args.opt, work)
    if error is None:
        error = compile_c(shim, os.path.join(work, "shim.ll"), flags, args.opt, work)
    if error is not None:
        r["cls"], r["detail"] = "compile-error", error
        return
    # A static definition would survive --override: make it external first.
    with open(os.path.join(work, "task.ll")) as f:
        text = f.read()
    text = re.sub(r'^define (?:internal|private) ((?:[^@\n]*) @(?:%s)\()' % "|".join(SHIM_NAMES),
                  r'define \1', text, flags=re.M)
    with open(os.path.join(work, "task.ll"), "w") as f:
        f.write(text)
    status, _, err, _ = run([LLVM + "/llvm-link", "task.ll", "--override", "shim.ll",
                             "-S", "-o", "linked.ll"], cwd=work)
    if status != 0:
        r["cls"], r["detail"] = "compile-error", "llvm-link: " + first_line(err)
        return
    with open(os.path.join(work, "linked.ll")) as f:
        for fn in parse_functions(f.read()):
            if fn.name in SHIM_NAMES[:2] and not fn.warn_blocks():
                r["cls"], r["detail"] = "script-error", "the shim did not replace " + fn.name
                return
    status, _, err, _ = run([LLVM + "/opt", "-passes=internalize,default<%s>" % args.opt,
                             "-internalize-public-api-list=main", "linked.ll", "-S",
                             "-o", "opt.ll"], timeout=600, cwd=work)
    if status != 0:
        r["cls"], r["detail"] = "compile-error", "opt: " + first_line(err)
        return
    with open(os.path.join(work, "opt.ll")) as f:
        ll = f.read()
    functions = parse_functions(ll)
    if not any(f.name == "main" for f in functions):
        r["cls"], r["detail"] = "compile-error", "no main after optimisation"
        return
    outside = sorted({f.name for f in functions if f.name != "main" and f.warn_blocks()})
    r["outside"] = bool(outside)
    r["nowarn"] = not any(f.warn_blocks() for f in functions)

    status, out, err, seconds = translate(args, "opt.ll", "task.smt2", work)
    r["translate_s"] = seconds
    if status != 0:
        r["cls"] = "refused"
        r["detail"] = refusal_reason(out, err)
        return
    r["size"] = os.path.getsize(os.path.join(work, "task.smt2"))
    answers = []
    for solver in ("z3", "cvc5"):
        a, s = solve(solver, "task.smt2", args.timeout, work,
                     os.path.join(work, solver + ".out"))
        r[solver], r[solver + "_s"] = a, s
        answers.append(a)
    answer = combine(answers)
    warned = ["main"]
    if answer == "sat" and outside and args.per_function:
        # Does main alone have such a run? (With --entry main only its runs
        # count already, and the warns of the functions it calls are its.)
        warned = outside + ["main"]
        with open(os.path.join(work, "main-only.ll"), "w") as f:
            f.write(main_only(ll))
        status, out, err, _ = translate(args, "main-only.ll", "main-only.smt2", work)
        if status != 0:
            answer = "error: main-only: " + refusal_reason(out, err)
        else:
            again = [solve(s, "main-only.smt2", args.timeout, work,
                           os.path.join(work, "main-only." + s + ".out"))[0]
                     for s in ("z3", "cvc5")]
            alone = combine(again)
            if alone == "unsat":
                r["cls"] = "sat-outside-main"
                r["detail"] = "warn in " + ", ".join(outside)
                kinds, details = dependencies(functions, outside)
                r["depends"] = ["warn outside main only"] + kinds
                r["why"] = details
                return
            if alone == "sat":
                warned = ["main"]
            else:
                answer = alone if alone in ("timeout", "disagree") else "error: main-only " + alone
    if answer == "sat":
        r["cls"] = "correct-false" if r["expected"] == "false" else "spurious-sat"
        r["depends"], r["why"] = dependencies(functions, warned)
        if args.replay and not args.per_function:
            r["replay"] = replay(args, flags, work)
    elif answer == "unsat" and args.unwind is not None:
        # No run within the bounds reaches a warn: a proof only if no run
        # goes beyond them.
        status, out, err, _ = translate(args, "opt.ll", "cut.smt2", work, check=True)
        if status != 0:
            r["cls"], r["detail"] = "solver-error", "--unwind-check: " + refusal_reason(out, err)
            return
        cut = combine([solve(s, "cut.smt2", args.timeout, work,
                             os.path.join(work, "cut." + s + ".out"))[0] for s in ("z3", "cvc5")])
        r["cut"] = cut
        if cut == "unsat":
            r["cls"] = "correct-true" if r["expected"] == "true" else "wrong-unsat"
        elif cut == "sat":
            r["cls"] = "unknown"
        elif cut in ("timeout", "disagree"):
            r["cls"] = cut
        else:
            r["cls"], r["detail"] = "solver-error", "--unwind-check: " + cut[len("error: "):]
    elif answer == "unsat":
        r["cls"] = "correct-true" if r["expected"] == "true" else "wrong-unsat"
    elif answer in ("timeout", "disagree"):
        r["cls"] = answer
    else:
        r["cls"], r["detail"] = "solver-error", answer[len("error: "):]


# --------------------------------------------------------------------------
# Report

def table(rows, head):
    """Numbers to the right, text to the left."""
    widths = [max(len(str(x)) for x in col) for col in zip(head, *rows)]
    numeric = [all(isinstance(x, int) or str(x) in (".", "-") or re.match(r'^[\d.]+( s)?$', str(x))
                   for x in col) for col in zip(*rows)] if rows else [False] * len(head)

    def line(row):
        cells = [("%*s" if num else "%-*s") % (w, x)
                 for x, w, num in zip(row, widths, numeric)]
        return "  ".join(cells).rstrip()
    print(line(head))
    for row in rows:
        print(line(row))


def figures(values, unit):
    values = [v for v in values if v is not None]
    if not values:
        return "-", "-", "0"
    if unit == "s":
        return ("%.2f s" % statistics.median(values), "%.2f s" % max(values), str(len(values)))
    return ("%d" % statistics.median(values), "%d" % max(values), str(len(values)))


def grouped(results, cls, key):
    groups = collections.OrderedDict()
    for r in results:
        if r["cls"] in cls:
            groups.setdefault(key(r), []).append(r["task"])
    return sorted(groups.items(), key=lambda kv: (-len(kv[1]), kv[0]))


def report(args, results, seconds):
    print("quelmar --smt2 verdicts: %d tasks, -%s, %s, solver limit %g s, %d jobs, %.0f s"
          % (len(results), args.opt,
             "no unwinding" if args.unwind is None else "--unwind %d" % args.unwind,
             args.timeout, args.jobs, seconds))
    print()
    if args.list:
        rows = [(r["task"], r["expected"], r["cls"], r["z3"], r["cvc5"],
                 "outside" if r["outside"] else "none" if r["nowarn"] else "",
                 r["replay"] or "-", r["horn"] or "-", r["detail"] or " + ".join(r["why"])) for r in results]
        table(rows, ("task", "exp", "class", "z3", "cvc5", "warn", "replay", "horn", "detail"))
        print()

    count = collections.Counter(r["cls"] for r in results)
    used = [c for c in CLASSES if count[c]]
    print("Per class")
    table([(c, count[c], sum(1 for r in results if r["cls"] == c and r["outside"]),
            sum(1 for r in results if r["cls"] == c and r["nowarn"])) for c in used]
          + [("total", len(results), sum(r["outside"] for r in results),
              sum(r["nowarn"] for r in results))],
          ("class", "tasks", "a warn outside main", "no warn left after opt"))
    print()

    print("Per category")
    cats = sorted({r["category"] for r in results})
    rows = []
    for c in cats:
        mine = [r for r in results if r["category"] == c]
        rows.append([c, len(mine)] + [sum(1 for r in mine if r["cls"] == k) or "."
                                      for k in used])
    table(rows, ["category", "tasks"] + [SHORT[k] for k in used])
    print()

    print("Figures (median, maximum, over the tasks measured)")
    translated = [r for r in results if r["translate_s"] is not None]
    rows = [("translation time",) + figures([r["translate_s"] for r in translated], "s"),
            ("script size (bytes)",) + figures([r["size"] for r in translated], "b"),
            ("z3 time",) + figures([r["z3_s"] for r in results], "s"),
            ("cvc5 time",) + figures([r["cvc5_s"] for r in results], "s")]
    table(rows, ("", "median", "max", "tasks"))
    print("solver time-outs: z3 %d, cvc5 %d"
          % (sum(r["z3"] == "timeout" for r in results),
             sum(r["cvc5"] == "timeout" for r in results)))
    print()

    def groups_table(title, cls, key):
        g = grouped(results, cls, key)
        if g:
            print(title)
            table([(len(t), reason, t[0]) for reason, t in g], ("tasks", "reason", "example"))
            print()

    groups_table("Refusals (first line of quelmar's message)", ("refused",),
                 lambda r: r["detail"])
    groups_table("Spurious sat answers (free values the warn depends on)",
                 ("spurious-sat", "sat-outside-main"),
                 lambda r: " + ".join(r["depends"]) or "no free value")
    groups_table("Correct sat answers (free values the warn depends on)", ("correct-false",),
                 lambda r: " + ".join(r["depends"]) or "no free value")
    sats = [r for r in results if r["replay"]]
    if sats:
        print("Replays of sat answers (quelmar --explain --harness, run with opt.ll at -O0)")
        table([(c, sum(1 for r in sats if r["cls"] == c),
                sum(1 for r in sats if r["cls"] == c and r["replay"].startswith("confirmed")))
               for c in ("correct-false", "spurious-sat")], ("class", "sat", "confirmed"))
        for r in sats:
            if not r["replay"].startswith("confirmed"):
                print("  %s (%s): %s" % (r["task"], r["cls"], r["replay"]))
        print()
    groups_table("Compile errors", ("compile-error",), lambda r: r["detail"])
    groups_table("Solver errors", ("solver-error",), lambda r: r["detail"])
    groups_table("Errors of this script", ("script-error",), lambda r: r["detail"])
    for c in ("wrong-unsat", "disagree", "timeout"):
        tasks = [r["task"] for r in results if r["cls"] == c]
        if tasks:
            print("%s: %s" % (c, ", ".join(tasks)))
    if any(count[c] for c in ("wrong-unsat", "disagree", "timeout")):
        print()

    if args.horn:
        horn_report(args, results)

    print("verdicts: correct %d/%d, wrong-unsat %d, spurious-sat %d, unknown %d, refused %d, "
          "timeout %d"
          % (count["correct-true"] + count["correct-false"], len(results),
             count["wrong-unsat"], count["spurious-sat"], count["unknown"], count["refused"],
             count["timeout"]))
    if any(r["replay"] for r in results):
        print("replays: correct-false confirmed %d/%d"
              % (sum(1 for r in results if r["cls"] == "correct-false" and r["replay"].startswith("confirmed")),
                 count["correct-false"]))


def horn_report(args, results):
    """The second table: --horn on the tasks unknown at the bound, timed
    out, or refused for a loop."""
    asked = [r for r in results if r["horn"]]
    print("Horn clauses (quelmar --horn, z3, limit %g s) on the %d tasks unknown at the bound, "
          "timed out, or refused for a loop" % (args.timeout, len(asked)))
    if not asked:
        print()
        return
    count = collections.Counter(r["horn"] for r in asked)
    table([(c, count[c], sum(1 for r in asked if r["horn"] == c and r["nowarn"]), HORN_MEANING[c])
           for c in HORN_CLASSES if count[c]]
          + [("total", len(asked), sum(1 for r in asked if r["nowarn"]), "")],
          ("horn", "tasks", "no warn left after opt", "meaning"))
    print()
    print("By the bounded class (sat: an invariant, unsat: a run reaching a warn)")
    table([(c, sum(1 for r in asked if r["cls"] == c),
            sum(1 for r in asked if r["cls"] == c and r["horn"] in ("proved", "WRONG-proof")),
            sum(1 for r in asked if r["cls"] == c and r["horn"] in ("unsafe", "unsafe-expected-true")))
           for c in ("unknown", "refused") if any(r["cls"] == c for r in asked)],
          ("class", "tasks", "sat", "unsat"))
    print()
    times = [r["horn_s"] for r in asked if r["horn_s"] is not None]
    median, maximum, n = figures(times, "s")
    print("z3 time on the Horn clauses: median %s, max %s, over %s tasks" % (median, maximum, n))
    print()
    for title, cls in (("Refusals of --horn (first line of quelmar's message)", "refused"),
                       ("Errors of z3 on the Horn clauses", "error")):
        g = grouped([dict(r, cls=r["horn"]) for r in asked], (cls,), lambda r: r["horn_detail"])
        if g:
            print(title)
            table([(len(t), reason, t[0]) for reason, t in g], ("tasks", "reason", "example"))
            print()
    for cls in ("proved", "unsafe", "unknown", "timeout"):
        tasks = [r["task"] for r in asked if r["horn"] == cls]
        if tasks:
            print("horn %s: %s" % (cls, ", ".join(tasks)))
    for cls, what in (("WRONG-proof", "proves safe a task expected false"),
                      ("unsafe-expected-true", "finds unsafe a task expected true")):
        tasks = [r["task"] for r in asked if r["horn"] == cls]
        if tasks:
            print("!!! --horn %s (%d): %s" % (what, len(tasks), ", ".join(tasks)))
    print()
    print("horn: proved %d/%d, WRONG proofs %d, unsafe %d (expected true %d), unknown %d, timeout %d, "
          "refused %d, error %d"
          % (count["proved"], len(asked), count["WRONG-proof"], count["unsafe"],
             count["unsafe-expected-true"], count["unknown"], count["timeout"], count["refused"],
             count["error"]))


def read_manifest(base_dir):
    with open(os.path.join(base_dir, "manifest.tsv")) as f:
        lines = [l.rstrip("\n").split("\t") for l in f if l.strip()]
    head = lines[0]
    return [dict(zip(head, l)) for l in lines[1:]]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("dir", nargs="?", default=os.path.join(REPO, "..", "shared", "svcomp"),
                   help="directory with manifest.tsv and tasks/ (default ../shared/svcomp)")
    p.add_argument("--quelmar", default=os.path.join(REPO, "build", "quelmar"))
    p.add_argument("--opt", default="O1", choices=["O1", "O2"],
                   help="optimisation level after internalizing (default O1)")
    p.add_argument("--timeout", type=float, default=20, help="seconds per solver run")
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    p.add_argument("--keep", metavar="DIR", help="keep each task's files in DIR/O1/TASK (or O2)")
    p.add_argument("--only", help="comma-separated task names")
    p.add_argument("--per-function", action="store_true",
                   help="translate without --entry main: every function is checked on its own "
                        "(the measurement before quelmar followed calls)")
    p.add_argument("--unwind", type=int, metavar="N",
                   help="translate with --unwind N; an unsat is then a proof only when "
                        "--unwind-check is unsat too, else the task is unknown at that bound")
    p.add_argument("--list", action="store_true", help="also print one line per task")
    p.add_argument("--no-replay", dest="replay", action="store_false",
                   help="do not replay the runs of sat answers")
    p.add_argument("--no-horn", dest="horn", action="store_false",
                   help="do not ask quelmar --horn and z3 about the tasks unknown at the bound "
                        "or refused for a loop")
    args = p.parse_args()

    if not os.path.isfile(os.path.join(args.dir, "manifest.tsv")):
        sys.exit("verdicts: no manifest.tsv in %s" % args.dir)
    if not os.access(args.quelmar, os.X_OK):
        sys.exit("verdicts: no quelmar at %s (make build)" % args.quelmar)
    for tool in ("clang-19", "z3", "cvc5"):
        if shutil.which(tool) is None:
            sys.exit("verdicts: %s is not installed (make setup)" % tool)
    args.quelmar = os.path.abspath(args.quelmar)
    base_dir = os.path.abspath(args.dir)
    tasks = read_manifest(base_dir)
    if args.only:
        wanted = args.only.split(",")
        unknown = set(wanted) - {t["task"] for t in tasks}
        if unknown:
            sys.exit("verdicts: no such task: %s" % ", ".join(sorted(unknown)))
        tasks = [t for t in tasks if t["task"] in wanted]
    keep_root = os.path.join(os.path.abspath(args.keep), args.opt) if args.keep else None

    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda t: do_task(args, t, base_dir, keep_root), tasks))
    report(args, results, time.perf_counter() - start)
    if any(r["cls"] == "script-error" for r in results):
        sys.exit(1)


if __name__ == "__main__":
    main()
