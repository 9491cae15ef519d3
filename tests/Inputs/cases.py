"""Runs the table of cases that a C test program carries in its comments.

usage: cases.py PROGRAM.c INCLUDE_DIR OUTPUT_PREFIX

Each line of the table is a comment of the program, one case a line:

  // CASE: FLAGS | COLUMN | COLUMN ...

FLAGS are clang's options for the case (its -D flags, -fno-inline, ...;
none at all, "// CASE: | COLUMN ...", is a case too);
each COLUMN is one expectation of it, run in the order written. Lines

  // CASES: KEY: VALUE

set what the lines below them take, until the next such line:
  levels: the optimisation levels of the verdict, script and horn
          columns, "O0" (-O0 -Xclang -disable-O0-optnone: clang's module as
          written, open to opt), "front" (-O1 -Xclang
          -disable-llvm-passes: the front end of -O1, which marks the
          lifetimes of locals, and no pass, as quelmar-check compiles),
          "O1", "O2"... (default: O1), each followed
          by "+PASSES" for an opt-19 pipeline run on the module after clang
          ("O0+mem2reg");
  quelmar: quelmar's options of the verdict column (after --smt2);
  native: clang's options of the native build (default: -O1);
  inputs: the arguments of the native run (native.c's --all or --fork and
          the ranges of the inputs).

Columns:
  unsat [OPTIONS]
  sat [OPTIONS] [=> RUN]
  sat [OPTIONS] => RUN; RUN
      verdict.py (quelmar --smt2 with the quelmar options and OPTIONS, then
      z3 and cvc5) at each level: both solvers give that answer, and
      verdict.py ends
      with status 0, so after a sat the model replayed as a run of the
      module, the run of the program on the replayed calls (when the
      options translate the module: --entry, --svcomp, --unwind) and the
      harness that quelmar --explain writes all reach the warn. With RUN,
      the last replay line must read "warn reached RUN" (and the first be
      a run of the same function); with two, each replay line its own.
      With --unwind-check among the options the question is whether a run
      goes beyond the bounds: no replay, and RUN is matched by the cuts
      that z3's model reaches ("cuts reached: RUN").
  script QUELMAR OPTIONS => sat|unsat
      the program compiled at each level as verdict.py compiles it,
      translated with quelmar --smt2 and these options (not those of
      "quelmar:"), and the script given to z3 and cvc5 (solve.py): both
      give that answer.
  horn => safe|unsafe [exact]
      horn.py with the quelmar options at each level: z3's answer to the
      Horn clauses; with "exact", the script's head says that the clauses
      approximate nothing.
  native [ARGS] => LINE; LINE; ...
      the program built natively with tests/Inputs/native.c (clang-19 with
      the native options, -Dmain=program and FLAGS) and run with ARGS
      (default: the inputs of "inputs:"): it prints these lines and no
      more ("..." as in a check column).
  crash INPUTS => TEXT
      that native build, run once on INPUTS (built with
      -fsanitize=address), ends in a crash whose AddressSanitizer report
      reads "ERROR: AddressSanitizer: TEXT...".
  check QUELMAR-CHECK OPTIONS => LINE; LINE; ...
      quelmar-check on the program with FLAGS and these options prints
      these lines (their leading blanks aside) and no more, and ends with
      the status of its verdict, the first word of the first line (SAFE 0,
      VIOLATION 10, UNKNOWN 2). A LINE "..." stands for any lines up to
      the one that the next LINE matches (or to the end); "... not TEXT"
      for lines none of which holds TEXT.

In RUN, LINE and TEXT, {{REGEX}} stands for what the regular expression
matches and [[#]] for a number, as FileCheck writes them; the rest is
literal, and RUN and LINE must match whole.

Every column of every line is run; each one that fails is reported with
the line of the table, the case and the level, what was expected and what
came, and the script exits 1. Last, a summary: "cases: N lines,
E expectations met".
"""
import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import replay  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = {"O0": ["-O0", "-Xclang", "-disable-O0-optnone"], "front": ["-O1", "-Xclang", "-disable-llvm-passes"]}
CHECK_STATUS = {"SAFE": 0, "VIOLATION": 10, "UNKNOWN": 2}
ASAN = re.compile(r"ERROR: AddressSanitizer: [a-z -]+")


def level_options(name):
    """clang's options of a level, and --opt=PASSES for each pipeline of
    opt-19 after it ("O0+mem2reg")."""
    level, *passes = name.split("+")
    return LEVELS.get(level, ["-" + level]) + ["--opt=" + p for p in passes]


def pattern(text):
    """A FileCheck-like pattern as a regular expression."""
    out = []
    for part in re.split(r"(\{\{.*?\}\}|\[\[#\]\])", text):
        if part == "[[#]]":
            out.append(r"[0-9]+")
        elif part.startswith("{{") and part.endswith("}}"):
            out.append("(?:%s)" % part[2:-2])
        else:
            out.append(re.escape(part))
    return "".join(out)


def matches(text, line):
    return re.fullmatch(pattern(text), line) is not None


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)


def shown(output, limit=12):
    lines = output.strip().splitlines()
    if not lines:
        return "nothing"
    more = ["... (%d lines more)" % (len(lines) - limit)] if len(lines) > limit else []
    return "\n    ".join([""] + lines[:limit] + more)


class Table:
    def __init__(self, program, include, prefix):
        self.program, self.include, self.prefix = program, include, prefix
        self.failures = []
        self.met = 0
        self.natives = {}

    def expect(self, where, ok, expected, got):
        if ok:
            self.met += 1
        else:
            self.failures.append("%s:\n  expected %s\n  got %s" % (where, expected, got))

    def verdict(self, where, flags, level, quelmar, answer, replay_run, tag):
        prefix = "%s.%s" % (self.prefix, tag)
        r = run([sys.executable, os.path.join(HERE, "verdict.py"), self.program, self.include, prefix] + flags +
                level_options(level) + ["--quelmar"] + quelmar)
        lines = r.stdout.splitlines()
        solvers = [l for l in lines if l.startswith(("z3: ", "cvc5: ", "verdict: "))]
        replays = [l for l in lines if l.startswith("replay")]
        ok = solvers == ["z3: " + answer, "cvc5: " + answer, "verdict: " + answer] and r.returncode == 0
        if "--unwind-check" in quelmar:
            # A run beyond the bounds: the cuts it reaches, no replay.
            cuts = [l[len("cuts reached: "):] for l in lines if l.startswith("cuts reached: ")]
            if answer == "sat":
                ok = ok and len(cuts) == 1 and (replay_run is None or matches(replay_run[0], cuts[0]))
            expected = answer if answer == "unsat" or replay_run is None else "sat, cuts reached: " + replay_run[0]
            self.expect(where, ok and not replays, expected, "status %d, verdict.py printed:%s" % (
                r.returncode, shown(r.stdout)))
            return
        if answer == "sat":
            # The replayed run, and the program's own run on its calls.
            ok = ok and len(replays) == (2 if replay.translated(quelmar) else 1) and all(
                ": warn reached " in l for l in replays)
            runs = [l.split(": warn reached ", 1)[1] for l in replays if ": warn reached " in l]
            if replay_run is not None and len(replay_run) > 1:
                ok = ok and len(runs) == len(replay_run) and all(matches(e, l) for e, l in zip(replay_run, runs))
            elif replay_run is not None:
                # The first replay runs the same function as the last.
                function = re.match(r"\((\w+)[,)]", replay_run[0])
                ok = ok and matches(replay_run[0], runs[-1]) and (
                    function is None or re.match(r"\(%s[,)]" % function.group(1), runs[0]) is not None)
        elif replays:
            ok = False
        expected = answer if answer == "unsat" else "sat, the replays reaching the warn%s" % (
            "" if replay_run is None else ": %s" % "; ".join(replay_run))
        self.expect(where, ok, expected, "status %d, verdict.py printed:%s%s" % (
            r.returncode, shown(r.stdout), shown(r.stderr) if r.returncode else ""))

    def script(self, where, flags, level, quelmar, answer, tag):
        ll, smt2 = "%s.%s.ll" % (self.prefix, tag), "%s.%s.smt2" % (self.prefix, tag)
        options = flags + level_options(level)
        replay.compile_program(self.program, self.include, ll, [o for o in options if not o.startswith("--opt=")],
                               [o[len("--opt="):] for o in options if o.startswith("--opt=")])
        q = run(["quelmar", "--smt2", ll, "-o", smt2] + quelmar)
        if q.returncode != 0:
            self.expect(where, False, answer, "quelmar failed (status %d):%s" % (q.returncode, shown(q.stderr)))
            return
        r = run([sys.executable, os.path.join(HERE, "solve.py"), smt2])
        ok = r.stdout.splitlines() == ["z3: " + answer, "cvc5: " + answer, "verdict: " + answer]
        self.expect(where, ok and r.returncode == 0, answer, "solve.py printed:%s" % shown(r.stdout))

    def horn(self, where, flags, level, quelmar, answer, exact, tag):
        prefix = "%s.%s" % (self.prefix, tag)
        r = run([sys.executable, os.path.join(HERE, "horn.py"), self.program, self.include, prefix] + flags +
                level_options(level) + ["--quelmar"] + quelmar)
        lines = r.stdout.splitlines()
        ok = r.returncode == 0 and lines[:1] == ["z3 horn: " + answer]
        if exact:
            ok = ok and "; approximations: none, the clauses are exact" in lines
        self.expect(where, ok, "z3 horn: %s%s" % (answer, ", the clauses exact" if exact else ""),
                    "status %d, horn.py printed:%s" % (r.returncode, shown(r.stdout)))

    def native_build(self, where, options, flags):
        key = (tuple(options), tuple(flags))
        if key not in self.natives:
            exe = "%s.native%d.exe" % (self.prefix, len(self.natives))
            c = run(["clang-19"] + options + ["-I", self.include, "-Dmain=program"] + flags +
                    [self.program, os.path.join(HERE, "native.c"), "-o", exe])
            self.natives[key] = (exe, None if c.returncode == 0 else c.stderr)
        exe, error = self.natives[key]
        if error is not None:
            self.expect(where, False, "a native build", "clang-19 failed:%s" % shown(error))
            return None
        return exe

    def native(self, where, options, flags, args, expected):
        exe = self.native_build(where, options, flags)
        if exe is None:
            return
        r = run([exe] + args, timeout=600)
        ok = r.returncode == 0 and follows(expected, r.stdout.splitlines())
        self.expect(where, ok, "the native runs (%s) to print:%s" % (" ".join(args), shown("\n".join(expected))),
                    "status %d:%s" % (r.returncode, shown(r.stdout)))

    def crash(self, where, options, flags, inputs, text):
        exe = self.native_build(where, options, flags)
        if exe is None:
            return
        r = run([exe] + inputs, timeout=600)
        m = ASAN.search(r.stderr)
        ok = r.returncode < 0 and m is not None and re.match(pattern(text), m.group(0)[len("ERROR: AddressSanitizer: "):])
        self.expect(where, ok, "a crash, ERROR: AddressSanitizer: %s" % text,
                    "status %d, %s" % (r.returncode, m.group(0) if m else "no sanitizer report"))

    def check(self, where, flags, options, expected, tag):
        work = "%s.%s.check" % (self.prefix, tag)
        os.makedirs(work, exist_ok=True)
        r = run(["quelmar-check"] + flags + [os.path.abspath(self.program)] + options, cwd=work, timeout=900)
        status = CHECK_STATUS.get(re.split(r"[ :]", expected[0])[0])
        ok = r.returncode == status and follows(expected, [l.strip() for l in r.stdout.splitlines()])
        self.expect(where, ok, "status %s and the lines:%s" % (status, shown("\n".join(expected))),
                    "status %d:%s" % (r.returncode, shown(r.stdout, 40)))


def follows(expected, lines):
    """Whether lines are the expected ones, "..." skipping lines."""
    at = 0
    for k, e in enumerate(expected):
        if e == "..." or e.startswith("... not "):
            banned = e[len("... not "):] if e != "..." else None
            rest = expected[k + 1:]
            # The lines skipped end where the next expected line matches.
            end = len(lines) if not rest else next((j for j in range(at, len(lines)) if matches(rest[0], lines[j])),
                                                    None)
            if end is None or (banned and any(re.search(pattern(banned), l) for l in lines[at:end])):
                return False
            at = end
        elif at < len(lines) and matches(e, lines[at]):
            at += 1
        else:
            return False
    return at == len(lines)


def head_and_value(column):
    if " => " in column:
        head, value = column.split(" => ", 1)
        return head.strip(), value.strip()
    return column.strip(), None


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    program, include, prefix = sys.argv[1:]
    table = Table(program, include, prefix)
    settings = {"levels": "O1", "quelmar": "", "native": "-O1", "inputs": ""}
    lines = 0
    for number, text in enumerate(open(program, encoding="utf-8").read().splitlines(), 1):
        m = re.match(r"\s*//\s*CASES:\s*(\w+):\s*(.*?)\s*$", text)
        if m:
            if m.group(1) not in settings:
                sys.exit("%s:%d: no setting %s" % (program, number, m.group(1)))
            settings[m.group(1)] = m.group(2)
            continue
        m = re.match(r"\s*//\s*CASE:\s*(.*?)\s*$", text)
        if not m:
            continue
        lines += 1
        columns = (" " + m.group(1)).split(" | ")
        flags = shlex.split(columns[0])
        levels = settings["levels"].split()
        quelmar = shlex.split(settings["quelmar"])
        native = shlex.split(settings["native"])
        for c, column in enumerate(columns[1:], 1):
            head, value = head_and_value(column)
            words = shlex.split(head)
            where = "%s:%d: case '%s', column %d (%s)" % (os.path.basename(program), number, columns[0].strip(), c,
                                                          head.split()[0] if head else "")
            kind = words[0] if words else ""
            if kind in ("sat", "unsat"):
                runs = None if value is None else [v.strip() for v in value.split("; ")]
                for level in levels:
                    table.verdict("%s at %s" % (where, level), flags, level, quelmar + words[1:], kind, runs,
                                  "%d.%d.%s" % (number, c, level))
            elif kind == "script" and value in ("sat", "unsat"):
                for level in levels:
                    table.script("%s at %s" % (where, level), flags, level, words[1:], value,
                                 "%d.%d.%s" % (number, c, level))
            elif kind == "horn" and len(words) == 1 and value and value.split()[0] in ("safe", "unsafe"):
                for level in levels:
                    table.horn("%s at %s" % (where, level), flags, level, quelmar, value.split()[0],
                               value.split()[1:] == ["exact"], "%d.%d.%s" % (number, c, level))
            elif kind == "native" and value is not None:
                table.native(where, native, flags, words[1:] or shlex.split(settings["inputs"]),
                             [l.strip() for l in value.split(";")])
            elif kind == "crash" and value is not None:
                table.crash(where, native, flags, words[1:], value)
            elif kind == "check" and value is not None:
                table.check(where, flags, words[1:], [l.strip() for l in value.split("; ")], "%d.%d" % (number, c))
            else:
                sys.exit("%s:%d: column %d is not one this table knows: %s" % (program, number, c, column))
    for f in table.failures:
        print("FAILED %s" % f)
    print("cases: %d lines, %d expectations met%s" % (lines, table.met, ", %d failed" % len(table.failures)
                                                         if table.failures else ""))
    sys.exit(1 if table.failures or not lines else 0)


if __name__ == "__main__":
    main()
