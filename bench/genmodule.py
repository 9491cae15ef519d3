#!/usr/bin/env python3
"""Writes a random valid LLVM IR module that quelmar translates in both modes.

Every function is loop-free unless --loops is given: blocks only branch to
blocks further down. Blocks hold arithmetic of every kind, shifts, casts,
comparisons of every predicate, selects, freezes, integer intrinsics, loads
and stores through a pointer argument, calls with and without results, a
few marker calls, and end in a branch, a conditional branch, a switch, an
unreachable or a return; joins get phis. The same seed always gives the same
module.

  genmodule.py --seed 7 --functions 3 --blocks 6 --insts 5 > m.ll
"""
import argparse
import random
import sys

BINOPS = ["add", "sub", "mul", "udiv", "sdiv", "urem", "srem", "and", "or",
          "xor", "shl", "lshr", "ashr"]
ICMP = ["eq", "ne", "ugt", "uge", "ult", "ule", "sgt", "sge", "slt", "sle"]
FCMP = ["false", "oeq", "ogt", "oge", "olt", "ole", "one", "ord", "uno",
        "ueq", "ugt", "uge", "ult", "ule", "une", "true"]
INTRINSICS = ["smin", "smax", "umin", "umax"]
ODD = ["a b", "3", "warn_0", "stop_1", "x|y", "q\\22", "caf\\C3\\A9", "$", "%"]


def quote(name):
    return '"%s"' % name if not name.replace(".", "").replace("_", "").isalnum() or name[0].isdigit() else name


class Generator:
    def __init__(self, args):
        self.a = args
        self.r = random.Random(args.seed)
        self.out = []

    def name(self, base, f):
        """A value or block name; odd ones now and then."""
        if self.a.odd_names and self.r.random() < 0.1:
            return quote(self.r.choice(ODD) + str(self.r.randrange(1000)) + base)
        return base

    def block_name(self, f, b):
        if b == 0:
            return "entry" if not self.a.distinct_blocks else "f%d.entry" % f
        base = "bb%d" % b if not self.a.distinct_blocks else "f%d.bb%d" % (f, b)
        return self.name(base, f) if self.a.odd_names and self.r.random() < 0.2 else base

    def function(self, f):
        r, a = self.r, self.a
        nblocks = max(1, a.blocks)
        names = [self.block_name(f, b) for b in range(nblocks)]
        # Successors: forward only (a back edge now and then with --loops).
        succs = []
        for b in range(nblocks):
            later = list(range(b + 1, nblocks))
            if not later:
                succs.append(("ret", []))
                continue
            kind = r.choices(["br", "cond", "switch", "unreachable"], [3, 4, 2, 0.3])[0]
            if kind == "unreachable":
                if b > 0:
                    succs.append(("unreachable", []))
                    continue
                kind = "switch"
            first = b + 1  # keeps every block reachable
            if kind == "br" or len(later) == 1:
                targets = [first]
                kind = "br"
            elif kind == "cond":
                targets = [first, r.choice(later[1:])]
            else:
                k = min(len(later) - 1, r.randint(1, a.cases))
                targets = [first] + r.sample(later[1:], k)
            if a.loops and b > 0 and r.random() < 0.2:
                targets[-1] = r.randrange(1, b + 1) if kind != "br" else targets[-1]
                if len(set(targets)) != len(targets):
                    targets = list(dict.fromkeys(targets))
                    if kind == "cond" and len(targets) == 1:
                        kind = "br"
            succs.append((kind, targets))
        preds = [[] for _ in range(nblocks)]
        for b, (_, ts) in enumerate(succs):
            for t in ts:
                preds[t].append(b)

        self.out.append("define i32 @fn%d(i32 %%a, i32 %%b, i1 %%p, double %%d, ptr %%m) {" % f)
        values = {}  # block -> i32 values defined there
        counter = [0]

        def fresh():
            counter[0] += 1
            return self.name("v%d" % counter[0], f) if a.odd_names else "v%d" % counter[0]

        for b in range(nblocks):
            self.out.append("%s:" % names[b])
            ints = ["%a", "%b"]
            bools = ["%p"]
            ps = preds[b] if b > 0 else []
            if ps:
                v = fresh()
                incoming = []
                for p in ps:
                    choice = r.choice(values.get(p, ["%a"]) + ["%b", str(r.randrange(-5, 9))])
                    incoming.append("[ %s, %%%s ]" % (choice, names[p]))
                self.out.append("  %%%s = phi i32 %s" % (v, ", ".join(incoming)))
                ints.append("%" + v)
            # Keep the block: a call with a side effect.
            self.out.append("  call void @effect(i32 %d)" % b)
            for _ in range(a.insts):
                v = fresh()
                kind = r.choices(["bin", "icmp", "select", "cast", "call", "intr",
                                  "fp", "mem", "freeze", "marker"],
                                 [6, 3, 2, 2, 1, 1, 1, 1, 0.5, a.markers])[0]
                x, y = r.choice(ints), r.choice(ints + [str(r.randrange(-9, 99))])
                if kind == "bin":
                    self.out.append("  %%%s = %s i32 %s, %s" % (v, r.choice(BINOPS), x, y))
                    ints.append("%" + v)
                elif kind == "icmp":
                    self.out.append("  %%%s = icmp %s i32 %s, %s" % (v, r.choice(ICMP), x, y))
                    bools.append("%" + v)
                elif kind == "select":
                    self.out.append("  %%%s = select i1 %s, i32 %s, i32 %s" % (v, r.choice(bools), x, y))
                    ints.append("%" + v)
                elif kind == "cast":
                    w = fresh()
                    self.out.append("  %%%s = trunc i32 %s to i8" % (w, x))
                    self.out.append("  %%%s = %s i8 %%%s to i32" % (v, r.choice(["zext", "sext"]), w))
                    ints.append("%" + v)
                elif kind == "call":
                    self.out.append("  %%%s = call i32 @input(i32 %s)" % (v, x))
                    ints.append("%" + v)
                elif kind == "intr":
                    self.out.append("  %%%s = call i32 @llvm.%s.i32(i32 %s, i32 %s)" % (v, r.choice(INTRINSICS), x, y))
                    ints.append("%" + v)
                elif kind == "fp":
                    w = fresh()
                    self.out.append("  %%%s = fadd double %%d, 1.5" % w)
                    self.out.append("  %%%s = fcmp %s double %%%s, %%d" % (v, r.choice(FCMP), w))
                    bools.append("%" + v)
                elif kind == "mem":
                    self.out.append("  store i32 %s, ptr %%m" % x)
                    self.out.append("  %%%s = load i32, ptr %%m" % v)
                    ints.append("%" + v)
                elif kind == "freeze":
                    self.out.append("  %%%s = freeze i32 %s" % (v, x))
                    ints.append("%" + v)
                else:
                    self.out.append("  call void (...) @verif_%s()" % r.choice(["warn", "stop", "warn", "fail"]))
            values[b] = [i for i in ints if i not in ("%a", "%b")]
            kind, ts = succs[b]
            if kind == "ret":
                self.out.append("  ret i32 %s" % r.choice(ints))
            elif kind == "unreachable":
                self.out.append("  unreachable")
            elif kind == "br":
                self.out.append("  br label %%%s" % names[ts[0]])
            elif kind == "cond":
                c = r.choice(bools)
                self.out.append("  br i1 %s, label %%%s, label %%%s" % (c, names[ts[0]], names[ts[1]]))
            else:
                cases = r.sample(range(-50, 50), len(ts) - 1)
                body = " ".join("i32 %d, label %%%s" % (c, names[t]) for c, t in zip(cases, ts[1:]))
                self.out.append("  switch i32 %s, label %%%s [ %s ]" % (r.choice(ints), names[ts[0]], body))
        self.out.append("}")

    def module(self):
        for f in range(self.a.functions):
            self.function(f)
        self.out += [
            "declare void @effect(i32)",
            "declare i32 @input(i32)",
            "declare void @verif_warn(...)",
            "declare void @verif_stop(...)",
            "declare void @verif_fail(...)",
        ] + ["declare i32 @llvm.%s.i32(i32, i32)" % i for i in INTRINSICS]
        return "\n".join(self.out) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--functions", type=int, default=3)
    p.add_argument("--blocks", type=int, default=6)
    p.add_argument("--insts", type=int, default=4, help="instructions per block besides phi and terminator")
    p.add_argument("--cases", type=int, default=3, help="most cases of a switch")
    p.add_argument("--markers", type=float, default=0.3, help="weight of marker calls among instructions")
    p.add_argument("--odd-names", action="store_true", help="quoted names with blanks, quotes, non-ASCII")
    p.add_argument("--distinct-blocks", action="store_true", help="no block name in two functions")
    p.add_argument("--loops", action="store_true", help="allow back edges (the default output only)")
    sys.stdout.write(Generator(p.parse_args()).module())


if __name__ == "__main__":
    main()
