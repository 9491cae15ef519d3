"""Runs the table of property cases that a C test program carries in its
comments: each case's answer from native runs of the program built with
clang's sanitizers, then quelmar-check's result at each optimisation level
on each solver, and the replay of every violation's inputs natively.

usage: props.py PROGRAM.c WORK_DIR

Lines of the table, comments of the program:

  // PROPS: OPTIONS          quelmar-check's options for the cases below
                             (--unwind N, ...)
  // CASE: FLAGS | PROPERTIES | RESULT | INPUTS; INPUTS; ...

FLAGS are clang's (-DBUG, -m32, ...), given to the native build and to
quelmar-check; PROPERTIES are quelmar-check's --property values (comma-
separated); RESULT is the result expected: true, false(P) or unknown.
INPUTS are the values __VERIFIER_nondet_int returns in one native run
(native.c). The native build (clang-19 -O1 -fno-builtin -g, so that the memory
functions are not deleted, with
-fsanitize=signed-integer-overflow,shift for no-overflow and
-fsanitize=address, LeakSanitizer included, for the memory properties)
tells what each run violates: UBSan's report of an overflow or a shift
(no-overflow), ASan's of an access (valid-deref) or a free (valid-free),
LeakSanitizer's of a lost block (valid-memtrack), blocks not freed at the
exit of the process (valid-memcleanup, native.c counts them). A case
expecting false(P) needs a run of its INPUTS that violates P; one expecting
true needs none of its runs to violate a property asked (the comment of the
program says why no other input would); one expecting unknown is not run
natively. Then quelmar-check --property at -O0, -O1 and -O2, with z3 and
cvc5: it prints "result: RESULT". For a false(P), the inputs of the run it
decodes (its __VERIFIER_nondet_int() lines) make a native run that violates
P, and the witness it writes states P's formula.

Prints a line per failure and "props: N cases, E expectations met"; exits 1
after a failure.
"""
import glob
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# What the sanitizers' reports say, as the property each violates.
REPORTS = [
    (r"runtime error: (signed integer overflow|left shift|shift exponent|negation of|division of)", "no-overflow"),
    (r"AddressSanitizer: (heap-use-after-free|heap-buffer-overflow|stack-buffer-overflow|global-buffer-overflow|"
     r"stack-use-after-scope|stack-use-after-return|SEGV)", "valid-deref"),
    (r"AddressSanitizer: (attempting double-free|attempting free on address|bad-free)", "valid-free"),
    (r"LeakSanitizer: detected memory leaks", "valid-memtrack"),
    (r"live blocks at exit: [1-9]", "valid-memcleanup"),
]
FORMULAS = {"unreach-call": "G ! call(reach_error())", "no-overflow": "G ! overflow"}
LEVELS = ["-O0", "-O1", "-O2"]
SOLVERS = ["z3", "cvc5"]


def run(command, env=None, timeout=600):
    return subprocess.run(command, capture_output=True, text=True, env=env, timeout=timeout)


class Table:
    def __init__(self, program, work):
        self.program, self.work = program, work
        self.failures, self.met, self.builds = [], 0, {}

    def expect(self, where, ok, what):
        if ok:
            self.met += 1
        else:
            self.failures.append("%s: %s" % (where, what))

    def native(self, flags, properties):
        """The native build for the properties, its path or None."""
        sanitize = ["-fsanitize=signed-integer-overflow,shift"] if "no-overflow" in properties else []
        if any(p.startswith("valid-") for p in properties):
            sanitize.append("-fsanitize=address")
        key = tuple(flags + sanitize)
        if key not in self.builds:
            exe = os.path.join(self.work, "native%d" % len(self.builds))
            r = run(["clang-19", "-O1", "-fno-builtin", "-g", "-w"] + flags + sanitize + [
                self.program, os.path.join(HERE, "native.c"), "-Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free",
                "-o", exe])
            self.builds[key] = exe if r.returncode == 0 else None
            if r.returncode != 0:
                self.failures.append("native build %s: %s" % (" ".join(key), r.stderr.strip()[:400]))
        return self.builds[key]

    def violated(self, exe, inputs):
        env = dict(os.environ, PROPS_INPUTS=inputs, ASAN_OPTIONS="detect_leaks=1", LSAN_OPTIONS="",
                   UBSAN_OPTIONS="print_stacktrace=0")
        r = run([exe], env=env, timeout=60)
        return {p for pattern, p in REPORTS if re.search(pattern, r.stderr)}

    def case(self, line, options, flags, properties, result, inputs):
        where = "line %d (%s)" % (line, " ".join(flags) or "no flags")
        asked = [q for p in properties for q in (["valid-deref", "valid-free", "valid-memtrack"]
                                                if p == "valid-memsafety" else [p])]
        exe = self.native(flags, asked) if result != "unknown" else None
        if result != "unknown" and exe:
            shown = [self.violated(exe, i) for i in inputs]
            m = re.fullmatch(r"false\((.*)\)", result)
            if m:
                self.expect(where, any(m.group(1) in s for s in shown),
                            "natively no run of the inputs violates %s (%s)" % (m.group(1), shown))
            else:
                self.expect(where, not any(set(asked) & s for s in shown),
                            "natively a run violates %s" % sorted(set().union(*shown) & set(asked)))
        for level in LEVELS:
            for solver in SOLVERS:
                tag = "%s %s %s" % (where, level, solver)
                witness = os.path.join(self.work, "witness.yml")
                for old in glob.glob(witness + "*"):
                    os.remove(old)
                command = ["quelmar-check", self.program, level, "--solver", solver] + options
                command += flags + [a for p in properties for a in ("--property", p)]
                if result.startswith("false") and solver == "z3":
                    command += ["--witness", witness]
                r = run(command)
                results = re.findall(r"^result: (.*)$", r.stdout, re.M)
                self.expect(tag, results == [result],
                            "expected 'result: %s', got %s\n%s" % (result, results, r.stdout[-1500:]))
                m = re.fullmatch(r"false\((.*)\)", result)
                if not m or results != [result]:
                    continue
                # The run's inputs, natively.
                values = re.findall(r"__VERIFIER_nondet_int\(\) = (-?\d+)", r.stdout)
                if exe:
                    shown = self.violated(exe, " ".join(values))
                    self.expect(tag, m.group(1) in shown,
                                "the run's inputs %s natively violate %s, not %s" % (values, shown, m.group(1)))
                if solver == "z3":
                    # Of several questions, each writes a witness of its own
                    # (witness.yml.QUESTION).
                    text = "".join(open(w).read() for w in glob.glob(witness + "*"))
                    formula = FORMULAS.get(m.group(1), "G " + m.group(1))
                    self.expect(tag, '"\\x73pecification": "%s"' % formula in text,
                                "the witness does not state %s:\n%s" % (formula, text[:600]))


def main(argv):
    program, work = argv[:2]
    os.makedirs(work, exist_ok=True)
    table = Table(program, work)
    options, cases = [], 0
    with open(program) as f:
        for number, text in enumerate(f, 1):
            m = re.match(r"\s*// PROPS:(.*)$", text)
            if m:
                options = shlex.split(m.group(1))
                continue
            m = re.match(r"\s*// CASE:(.*)$", text)
            if not m:
                continue
            columns = [c.strip() for c in m.group(1).split("|")]
            if len(columns) != 4:
                table.failures.append("line %d: expected FLAGS | PROPERTIES | RESULT | INPUTS" % number)
                continue
            flags, properties, result, inputs = columns
            table.case(number, options, shlex.split(flags), properties.split(","), result,
                       [i.strip() for i in inputs.split(";")])
            cases += 1
    for failure in table.failures:
        print("FAIL " + failure)
    print("props: %d cases, %d expectations met" % (cases, table.met))
    return 1 if table.failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
