"""Checks quelmar --smt2 --unwind N against a reference interpreter of loops.

usage: oracle_unwind.py [--quelmar PATH] [--seeds 1-60 | --module FILE.ll ...]
                        [--bounds 1,3] [--unwind-loop F:HEADER=N ...] [--keep DIR]
                        [--show N] [--no-lli] [--z3 z3] [--z3-wait S] [--lli lli-19]
       oracle_unwind.py --interpret FILE.ll --bound N [--check]
                        [--loop HEADER=N ...] [NAME=VALUE|NAME=poison ...]

The modules are bench/genmodule.py --oracle --loops --seed S (or the files
given with --module): one function with natural loops, whose inputs are
its arguments and the results of external calls outside loops. For each
module and each bound N (1 and 3, and 0 for every fourth seed, or those
given with --bounds; and for every third seed whose function has two
loops or more, --unwind 1 with one of them bounded by --unwind-loop to 0,
2 or 3), quelmar writes two scripts, one for each question below, and
each input assignment is pinned in both as oracle.py does (exhaustively
up to its EXHAUSTIVE assignments, otherwise a fixed sample); z3's answer
must be the interpreter's. A module that defines more than one function
is translated once per function, with --entry, since the goal of a script
covers every function it encodes.

The interpreter runs the module as written, loops and all, with
oracle.py's semantics of instructions, and counts, for each natural loop,
the arrivals at its header since the loop was last entered: an arrival
along one of the loop's back edges adds one, an arrival from outside the
loop (an inner loop is entered again from each pass of its parent)
restarts the count at 1. A run that would make a count exceed the loop's
bound reaches a cut there and ends. The loops come from the function
itself, not from quelmar: dominators, back edges (an edge to a block that
dominates its source) and natural loop bodies (the blocks that reach a
back edge's source without passing through its header); a graph whose
other edges form a cycle (irreducible) is refused. On an input assignment:
  * the warn question (--unwind N) is yes when some run (choices of frozen
    values and of where a call does not return, as in oracle.py) ends
    without a cut and executed a warn and no stop;
  * the cut question (--unwind N --unwind-check) is yes when some run
    reaches a cut having executed no stop.
The results of calls that no run reaches within the bounds (past the
entry of a loop of bound 0) are not inputs. With a bound every run is
finite; the interpreter also stops with an error after STEP_LIMIT steps
for one assignment.

lli-19 checks the interpreter's loops: for the assignments whose run has
no undefined behaviour, freezes no poison and reaches no cut at the bound
BIG, a driver prints every value, marker and external call as the run
goes (oracle.py's driver), and the interpreter must print the same.

--interpret prints the interpreter's answers for FILE.ll on the inputs
given (others are 0), at bound N for each loop (HEADER=N for one), for the
warn question or, with --check, the cut question.

Prints one line per problem and a summary; exits 1 if there is any.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import oracle  # noqa: E402
from oracle import POISON, UB, Module, ParseError, Script, show_inputs  # noqa: E402

BIG = 40  # the bound of the runs compared with lli-19
TRACE_LIMIT = 6000  # longer traces are not compared
STEP_LIMIT = 3000000


class Runaway(Exception):
    pass


def successors(inst):
    if inst.op == "br":
        return list(inst.targets)
    if inst.op == "switch":
        return [inst.default] + [t for _, t in inst.cases]
    return []


class Loops:
    """The natural loops of a function, found on its own graph."""

    def __init__(self, fn):
        succ = {name: list(dict.fromkeys(successors(insts[-1]))) for name, insts in fn.blocks}
        entry = fn.blocks[0][0]
        # Reverse postorder of the blocks reachable from the entry.
        post, seen, stack = [], {entry}, [(entry, iter(succ[entry]))]
        while stack:
            block, it = stack[-1]
            nxt = next(it, None)
            if nxt is None:
                post.append(block)
                stack.pop()
            elif nxt not in seen:
                seen.add(nxt)
                stack.append((nxt, iter(succ[nxt])))
        order = post[::-1]
        preds = {b: [] for b in order}
        for b in order:
            for t in succ[b]:
                preds[t].append(b)
        dom = {b: set(order) for b in order}
        dom[entry] = {entry}
        changed = True
        while changed:
            changed = False
            for b in order[1:]:
                d = set.intersection(*[dom[p] for p in preds[b]]) | {b}
                if d != dom[b]:
                    dom[b], changed = d, True
        self.dom = dom
        back = [(p, h) for p in order for h in succ[p] if h in dom[p]]
        # Without its back edges a reducible graph has no cycle.
        forward = {b: [t for t in succ[b] if (b, t) not in back] for b in order}
        indeg = {b: 0 for b in order}
        for b in order:
            for t in forward[b]:
                indeg[t] += 1
        ready = [b for b in order if not indeg[b]]
        done = 0
        while ready:
            b = ready.pop()
            done += 1
            for t in forward[b]:
                indeg[t] -= 1
                if not indeg[t]:
                    ready.append(t)
        if done != len(order):
            raise ParseError("function %s: the graph is irreducible" % fn.name)
        self.succ = succ
        self.body = {}  # header -> the blocks of its loop
        for p, h in back:
            body, work = self.body.setdefault(h, {h}), [p]
            while work:
                x = work.pop()
                if x not in body:
                    body.add(x)
                    work += preds[x]
        self.headers = [b for b in order if b in self.body]

    def reachable(self, entry, bound):
        """The blocks that runs within the bounds reach: none of a loop of
        bound 0, and no back edge of a loop of bound 1."""
        seen, work = {entry}, [entry]
        while work:
            b = work.pop()
            for t in self.succ[b]:
                body = self.body.get(t)
                if body is not None and bound(t) <= (1 if b in body else 0):
                    continue
                if t not in seen:
                    seen.add(t)
                    work.append(t)
        return seen

    def arrive(self, prev, block, counts, bound):
        """The counts after the edge prev -> block, or None where that edge
        reaches a cut; bound(header) is the loop's bound."""
        body = self.body.get(block)
        if body is None:
            return counts
        n = counts.get(block, 0) + 1 if prev in body else 1
        if n > bound(block):
            return None
        counts = dict(counts)
        counts[block] = n
        return counts


class LoopInterpreter(oracle.Interpreter):
    """Runs one function with loops to a bound, for one of the two
    questions: "warn" or "cut"."""

    def __init__(self, module, fn, bound, question, loops=None, per_loop=None):
        super().__init__(module, fn)
        self.loops = loops or Loops(fn)
        self.bound, self.per_loop, self.question = bound, dict(per_loop or {}), question
        self.tracing = None
        for header in self.per_loop:
            if header not in self.loops.body:
                raise ParseError("%s: no loop has the header %s" % (fn.name, header))

    def bound_of(self, header):
        return self.per_loop.get(header, self.bound)

    def inputs(self):
        """oracle.Interpreter.inputs but for the results of calls that no run
        reaches within the bounds, which the script need not declare."""
        live = self.loops.reachable(self.entry, self.bound_of)
        block = {inst.dest: name for name, insts in self.fn.blocks for inst in insts if inst.dest}
        return [inp for inp in super().inputs() if inp[0] == "a" or block[inp[1]] in live]

    def calls_in_loops(self):
        """The external calls with a result inside a loop (a new input at
        each iteration, which this checker does not enumerate)."""
        inside = set().union(*self.loops.body.values()) if self.loops.body else set()
        return ["%s in %s" % (inst.dest, name) for name, insts in self.fn.blocks if name in inside
                for inst in insts if inst.op == "call" and inst.dest and self.kind(inst) == "external"]

    def ended(self, warn):
        """The answer of a run that ends here without a cut."""
        return warn if self.question == "warn" else False

    def violates(self, inputs):
        """The question's answer on these inputs; self.why tells how the run
        found (or the last one tried) ended."""
        self.steps = 0
        self.memo = set()
        return self.explore(self.entry, None, dict(inputs), False, None, (self.entry,), {})

    def explore(self, block, prev, env, warn, start, path, counts):
        insts = self.blocks[block]
        i = self.enter(block, prev, env) if start is None else start
        while True:
            self.steps += 1
            if self.steps > STEP_LIMIT:
                raise Runaway("more than %d steps" % STEP_LIMIT)
            inst = insts[i]
            op = inst.op
            try:
                if op == "call":
                    kind = self.kind(inst)
                    if kind == "warn":
                        warn = True
                    elif kind == "stop":
                        return self.leaf(False, path, warn, inst, "stop")
                    elif kind == "assume":
                        c = self.get(env, inst.args[0], 1)
                        if c is POISON or not c:
                            return self.leaf(self.ended(warn), path, warn, inst, "assume of %s ends the run"
                                             % ("poison" if c is POISON else "false"))
                    elif kind == "external":
                        if warn and self.question == "warn":
                            return self.leaf(True, path, warn, inst, "warn, then the run may end before the call")
                        for k, a in enumerate(inst.args):
                            if self.noundef_param(inst, k) and self.get(env, a, inst.arg_attrs[k][0]) is POISON:
                                return self.leaf(self.ended(warn), path, warn, inst,
                                                 "poison to a noundef parameter ends the run")
                    elif kind == "intrinsic":
                        env[inst.dest] = self.value(inst, env)
                elif op == "freeze":
                    v = self.get(env, inst.args[0], inst.w)
                    if v is POISON:
                        key = (block, i, prev, warn, frozenset(env.items()), frozenset(counts.items()))
                        if key in self.memo:
                            return False
                        for choice in range(1 << inst.w):
                            e = dict(env)
                            e[inst.dest] = choice
                            if self.explore(block, prev, e, warn, i + 1, path + ("%%%s=%d" % (inst.dest, choice),),
                                            counts):
                                return True
                        self.memo.add(key)
                        return False
                    env[inst.dest] = v
                elif op in ("br", "switch"):
                    nxt = self.successor(inst, env)
                    counts = self.loops.arrive(block, nxt, counts, self.bound_of)
                    if counts is None:
                        return self.leaf(self.question == "cut", path + ("%s#cut" % nxt,), warn, inst,
                                         "a cut (arrival %d at the loop's header, bound %d)"
                                         % (self.bound_of(nxt) + 1, self.bound_of(nxt)))
                    prev, block = block, nxt
                    path = path + (block,)
                    insts = self.blocks[block]
                    i = self.enter(block, prev, env)
                    continue
                elif op in ("ret", "unreachable"):
                    return self.leaf(self.ended(warn), path, warn, inst, "the run ends")
                else:
                    env[inst.dest] = self.value(inst, env)
            except UB as e:
                return self.leaf(self.ended(warn), path, warn, inst, "%s ends the run" % e)
            i += 1

    def enter(self, block, prev, env):
        if self.tracing is not None and prev is not None:
            counts = self.loops.arrive(prev, block, self.tracing, lambda h: BIG)
            if counts is None:
                raise UB("a run longer than the bound of the lli check")
            self.tracing = counts
        return super().enter(block, prev, env)

    def trace(self, inputs):
        """oracle.Interpreter.trace for runs that reach no cut at bound BIG."""
        self.tracing = {}
        try:
            out = super().trace(inputs)
        finally:
            self.tracing = None
        return out if out is None or len(out) <= TRACE_LIMIT else None


def flags_of(bound, per_loop, question):
    out = ["--unwind", str(bound)]
    for fn, header, n in per_loop:
        out += ["--unwind-loop", "%s:%s=%d" % (fn, header, n)]
    return out + (["--unwind-check"] if question == "cut" else [])


class UnwindChecker(oracle.Checker):
    """Checks one module at each bound for both questions; lli-19 runs
    each function once."""

    def __init__(self, opts, label, ll_path, workdir, bounds, seed=None):
        super().__init__(opts, label, ll_path, workdir)
        self.bounds = bounds  # [(N, [(function, header, bound)])]
        self.seed = seed
        self.scripts = 0
        self.z3_wait = opts.z3_wait

    def one_loop(self, module, loops):
        """For every third seed whose function has two loops or more: one
        of them with a bound of its own (0, 2 or 3), the others at 1."""
        if self.seed is None or self.seed % 3:
            return []
        for fn in module.functions:
            headers = loops[fn.name].headers if fn.defined else []
            if len(headers) > 1:
                return [(1, [(fn.name, headers[self.seed // 3 % len(headers)], [0, 2, 3][self.seed // 3 % 3])])]
        return []

    def check(self):
        module = Module(open(self.ll, encoding="utf-8").read())
        loops = {}
        for fn in module.functions:
            if fn.defined:
                loops[fn.name] = Loops(fn)
                calls = LoopInterpreter(module, fn, 0, "warn", loops[fn.name]).calls_in_loops()
                if calls:
                    self.problem("harness error: %s: calls with a result inside loops: %s"
                                 % (fn.name, ", ".join(calls)))
                    return
        defined = [(pos, fn) for pos, fn in enumerate(module.functions) if fn.defined]
        pending = set() if self.opts.no_lli else {fn.name for _, fn in defined}  # lli to run
        for bound, per_loop in self.bounds + self.one_loop(module, loops):
            for question in ("warn", "cut"):
                flags = flags_of(bound, per_loop, question)
                for pos, fn in defined:
                    # The goal covers every function: where there are more,
                    # each is translated alone.
                    entry = ["--entry", fn.name] if len(defined) > 1 else []
                    script = self.translate(flags + entry)
                    if script is None:
                        continue
                    mine = {h: n for f, h, n in per_loop if f == fn.name}
                    interp = LoopInterpreter(module, fn, bound, question, loops[fn.name], mine)
                    # lli runs once, where every input is enumerated.
                    lli = fn.name in pending and len(interp.inputs()) == len(oracle.Interpreter.inputs(interp))
                    try:
                        self.function(module, script, fn, script.index.get(fn.name, pos), interp,
                                      " (%s)" % " ".join(flags), lli)
                    except Runaway as e:
                        self.problem("%s (%s): harness error: the interpreter took %s"
                                     % (fn.name, " ".join(flags), e))
                    if lli:
                        pending.discard(fn.name)

    def translate(self, flags):
        smt2 = os.path.join(self.workdir, "m-%s.smt2" % "-".join(f.lstrip("-") for f in flags))
        r = subprocess.run([self.opts.quelmar, "--smt2"] + flags + [self.ll, "-o", smt2],
                           capture_output=True, text=True)
        if r.returncode != 0:
            self.problem("quelmar %s failed (status %d): %s"
                         % (" ".join(flags), r.returncode, (r.stdout + r.stderr).strip()))
            return None
        self.scripts += 1
        return Script(open(smt2, encoding="utf-8").read())


def generate(seed):
    """bench/genmodule.py --oracle --loops --seed SEED."""
    sys.path.insert(0, os.path.dirname(oracle.GENERATOR))
    import genmodule
    args = genmodule.argument_parser().parse_args(["--oracle", "--loops", "--seed", str(seed)])
    return genmodule.LoopOracleGenerator(args).module()


def default_bounds(seed):
    return [0, 1, 3] if seed is not None and seed % 4 == 0 else [1, 3]


def interpret(opts):
    module = Module(open(opts.interpret, encoding="utf-8").read())
    given = {}
    for pin in opts.inputs:
        name, value = pin.split("=")
        given[name.lstrip("%")] = POISON if value == "poison" else int(value)
    per_loop = {}
    for spec in opts.loop:
        header, n = spec.rsplit("=", 1)
        per_loop[header.lstrip("%")] = int(n)
    used = set()
    for fn in module.functions:
        if not fn.defined:
            continue
        interp = LoopInterpreter(module, fn, opts.bound, "cut" if opts.check else "warn",
                                 per_loop={h: n for h, n in per_loop.items() if h in Loops(fn).body})
        inputs = {}
        for _, name, w, may_poison in interp.inputs():
            v = given.get(name, 0)
            used.add(name)
            if v is POISON and not may_poison:
                print("%s: %%%s cannot be poison" % (fn.name, name))
                return 1
            inputs[name] = v if v is POISON else v & ((1 << w) - 1)
        interp.violates(inputs)
        print("%s %s: %s" % (fn.name, show_inputs(inputs), interp.why))
    if set(given) - used:
        print("no input named %s" % ", ".join(sorted(set(given) - used)))
        return 1
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--quelmar", default="quelmar")
    p.add_argument("--z3", default="z3")
    p.add_argument("--lli", default="lli-19")
    p.add_argument("--seeds", default="1-40", help="generator seeds, e.g. 1-40 or 3,7,9")
    p.add_argument("--module", action="append", default=[], help="check this .ll instead of generated modules")
    p.add_argument("--bounds", help="the bounds N to check, e.g. 0,1,3 (default: 1,3, and 0 every fourth seed)")
    p.add_argument("--unwind-loop", action="append", default=[], metavar="FUNCTION:HEADER=N",
                   help="also pass this to quelmar (and give the interpreter that bound for that loop)")
    p.add_argument("--z3-wait", type=int, default=600, metavar="SECONDS",
                   help="stop z3 after this long on one script's queries, and report it")
    p.add_argument("--keep", help="write each module and script under this directory")
    p.add_argument("--show", type=int, default=3, help="mismatches printed per function and question")
    p.add_argument("--no-lli", action="store_true", help="do not compare runs with lli-19")
    p.add_argument("--interpret", metavar="FILE.ll", help="only print the interpreter's answer for FILE.ll")
    p.add_argument("--bound", type=int, default=1, help="with --interpret: the bound of every loop")
    p.add_argument("--loop", action="append", default=[], metavar="HEADER=N",
                   help="with --interpret: the bound of the loop with that header")
    p.add_argument("--check", action="store_true", help="with --interpret: the cut question")
    p.add_argument("inputs", nargs="*", help="with --interpret: NAME=VALUE or NAME=poison (others are 0)")
    opts = p.parse_args()
    if opts.interpret:
        try:
            sys.exit(interpret(opts))
        except ParseError as e:
            print("harness error: %s" % e)
            sys.exit(1)
    per_loop = []
    for spec in opts.unwind_loop:
        where, n = spec.rsplit("=", 1)
        fn, header = where.split(":", 1)
        per_loop.append((fn, header, int(n)))
    start = time.time()
    jobs = [(os.path.basename(m), m, None) for m in opts.module] if opts.module else \
        [("seed %d" % s, None, s) for s in oracle.parse_seeds(opts.seeds)]
    problems = []
    queries = sat = sampled = free = lli_runs = scripts = 0
    with tempfile.TemporaryDirectory() as tmp:
        for label, path, seed in jobs:
            work = os.path.join(opts.keep or tmp, label.replace(" ", "") if opts.keep else "")
            os.makedirs(work, exist_ok=True)
            if path is None:
                path = os.path.join(work, "m.ll")
                with open(path, "w") as f:
                    f.write(generate(seed))
            bounds = [int(b) for b in opts.bounds.split(",")] if opts.bounds else default_bounds(seed)
            c = UnwindChecker(opts, label, path, work, [(b, per_loop) for b in bounds], seed)
            try:
                c.check()
            except ParseError as e:
                c.problem("harness error: %s" % e)
            problems += c.problems
            queries += c.queries
            sat += c.sat
            sampled += c.sampled
            free += c.free
            lli_runs += c.lli_runs
            scripts += c.scripts
    for line in problems:
        print(line)
    print("oracle-unwind: %d modules, %d scripts, %d queries (%d sat, %d sampled, %d with an unflagged input "
          "free), %d lli runs, %d problems, %.1f s"
          % (len(jobs), scripts, queries, sat, sampled, free, lli_runs, len(problems), time.time() - start))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
