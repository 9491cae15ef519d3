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

--oracle writes a different kind of module, for tests/Inputs/oracle.py:
one loop-free function over i1, i4 and i8 (see OracleGenerator), small
enough that its inputs can be enumerated. --oracle --loops writes such a
function with natural loops, for tests/Inputs/oracle_unwind.py (see
LoopOracleGenerator).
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


# Opcodes of the --oracle modules and the flags each one may carry.
ORACLE_BINOPS = {
    "add": ["nuw", "nsw"], "sub": ["nuw", "nsw"], "mul": ["nuw", "nsw"],
    "shl": ["nuw", "nsw"], "udiv": ["exact"], "sdiv": ["exact"],
    "lshr": ["exact"], "ashr": ["exact"], "or": ["disjoint"],
    "urem": [], "srem": [], "and": [], "xor": [],
}
ORACLE_UNARY = ["ctpop", "bitreverse"]
ORACLE_PAIRS = ["smin", "smax", "umin", "umax", "sadd.sat", "uadd.sat",
                "ssub.sat", "usub.sat"]
ORACLE_FLAGGED = ["abs", "ctlz", "cttz"]
ORACLE_OVERFLOW = ["sadd", "uadd", "ssub", "usub", "smul", "umul"]
# External functions: value-returning sources (one may be noundef), a void
# call, and sinks whose parameter is noundef or not.
ORACLE_EXTERNALS = {
    "input1": "declare i1 @input1()",
    "input4": "declare i4 @input4()",
    "input8": "declare i8 @input8()",
    "fresh8": "declare noundef i8 @fresh8()",
    "ext": "declare void @ext()",
    "sink1": "declare void @sink1(i1 noundef)",
    "sink4": "declare void @sink4(i4 noundef)",
    "sink8": "declare void @sink8(i8 noundef)",
    "use8": "declare void @use8(i8)",
}


class OracleGenerator:
    """One loop-free function for tests/Inputs/oracle.py.

    Its arguments are i1, i4 and i8 values (nine bits at most in three seeds
    out of four, more otherwise), some noundef. Blocks only branch forward;
    a value is used only where its block dominates, and joins get phis. The
    body uses every integer binary operator with every flag it takes,
    shifts and divisions by any amount (zero, -1, the width and beyond),
    icmp of every predicate, select, freeze, trunc/zext/sext with their
    flags, the integer intrinsics (bswap through i16), the with.overflow
    family, llvm.assume, external calls with and without results and with
    noundef parameters, and marker calls; blocks end in br, a conditional
    br, switch, unreachable or ret. There is no floating point, no memory and
    no undef. The same seed always gives the same module.
    """

    # Constant divisors, and the markers drawn among instructions.
    DIVISORS = ["0", "-1", "1", "2", "3"]
    MARKERS = ["warn", "warn", "stop"]

    def __init__(self, args):
        self.a = args
        self.r = random.Random(args.seed)
        self.out = []
        self.decls = {}
        self.counter = 0
        self.calls = 0
        self.call_bits = 0
        self.freeze_bits = 0

    def fresh(self, prefix="v"):
        self.counter += 1
        return "%s%d" % (prefix, self.counter)

    def const(self, w):
        r = self.r
        if w == 1:
            return r.choice(["true", "false"])
        lo, hi = -(1 << (w - 1)), (1 << (w - 1)) - 1
        return str(r.choice([0, 1, -1, lo, hi, r.randint(lo, hi), r.randint(lo, hi)]))

    def val(self, w, pool, const=0.2):
        """An operand of width w: a recent value, any value, or a constant."""
        r = self.r
        vals = pool[w]
        if not vals or r.random() < const:
            return self.const(w)
        if r.random() < 0.5:
            return r.choice(vals[-4:])
        return r.choice(vals)

    def width(self, widths=(1, 4, 8), weights=(1, 3, 3)):
        return self.r.choices(widths, weights)[0]

    def flags(self, names):
        return "".join(" " + f for f in names if self.r.random() < 0.4)

    def declare(self, name, line):
        self.decls.setdefault(name, line)

    def intrinsic(self, name, w, params, ret=None):
        full = "llvm.%s.i%d" % (name, w)
        self.declare(full, "declare %s @%s(%s)" % (ret or "i%d" % w, full, ", ".join(params)))
        return full

    def signature(self):
        """Arguments (name, width, noundef); bits left for call results."""
        r = self.r
        budget = 9 if r.random() < 0.75 else r.choice([12, 16, 17])
        args = []
        while budget > 0 and len(args) < 4:
            w = r.choice([x for x in (1, 4, 8) if x <= budget])
            args.append(("x%d" % len(args), w, r.random() < 0.3))
            budget -= w
            if r.random() < 0.3:
                break
        return args, budget

    def instruction(self, pool, emit):
        r = self.r
        kinds = ["bin", "icmp", "select", "freeze", "cast", "unary", "pair", "flagged",
                 "fsh", "overflow", "bswap", "assume", "source", "ext", "sink", "marker"]
        weights = [8, 4, 2, 1.5, 3, 1, 2, 2, 1, 1.5, 0.4, 0.7, 1.6, 0.6, 0.8, 2.5]
        kind = r.choices(kinds, self.kind_weights(kinds, weights))[0]
        v = self.fresh()
        if kind == "bin":
            op = r.choice(sorted(ORACLE_BINOPS))
            w = self.width()
            x = self.val(w, pool, 0.05)
            if op in ("udiv", "sdiv", "urem", "srem") and r.random() < 0.4:
                y = r.choice(self.DIVISORS) if w > 1 else r.choice(["true", "false"])
            elif op in ("shl", "lshr", "ashr") and r.random() < 0.5:
                y = str(r.randint(0, w + 2)) if w > 1 else r.choice(["true", "false"])
                if w > 1 and int(y) >= (1 << (w - 1)):
                    y = str(int(y) - (1 << w))
            else:
                y = self.val(w, pool)
            emit("%%%s = %s%s i%d %s, %s" % (v, op, self.flags(ORACLE_BINOPS[op]), w, x, y))
            pool[w].append("%" + v)
        elif kind == "icmp":
            w = self.width()
            emit("%%%s = icmp %s i%d %s, %s" % (v, r.choice(ICMP), w, self.val(w, pool, 0.05), self.val(w, pool)))
            pool[1].append("%" + v)
        elif kind == "select":
            w = self.width()
            emit("%%%s = select i1 %s, i%d %s, i%d %s" % (v, self.val(1, pool, 0.05), w, self.val(w, pool), w,
                                                          self.val(w, pool)))
            pool[w].append("%" + v)
        elif kind == "freeze":
            # Every poison operand of a freeze multiplies the interpreter's
            # work by 2^w: a budget of bits per function.
            w = self.freeze_width()
            if self.freeze_bits + w > 9:
                w = 1
            if self.freeze_bits + w > 9 or not pool[w]:
                return
            self.freeze_bits += w
            emit("%%%s = freeze i%d %s" % (v, w, self.val(w, pool, 0)))
            pool[w].append("%" + v)
        elif kind == "cast":
            op = r.choice(["trunc", "zext", "sext"])
            src, dst = r.choice([(8, 4), (8, 1), (4, 1)])
            if op != "trunc":
                src, dst = dst, src
            flags = {"trunc": ["nuw", "nsw"], "zext": ["nneg"], "sext": []}[op]
            emit("%%%s = %s%s i%d %s to i%d" % (v, op, self.flags(flags), src, self.val(src, pool, 0.05), dst))
            pool[dst].append("%" + v)
        elif kind in ("unary", "pair", "flagged", "fsh"):
            w = self.width((4, 8), (1, 1))
            t = "i%d" % w
            if kind == "unary":
                name = r.choice(ORACLE_UNARY)
                args = [self.val(w, pool, 0.05)]
            elif kind == "pair":
                name = r.choice(ORACLE_PAIRS)
                if name[1:4] in ("min", "max") and r.random() < 0.2:
                    w, t = 1, "i1"
                args = [self.val(w, pool, 0.05), self.val(w, pool)]
            elif kind == "flagged":
                name = r.choice(ORACLE_FLAGGED)
                args = [self.val(w, pool, 0.05)]
            else:
                name = r.choice(["fshl", "fshr"])
                args = [self.val(w, pool, 0.05), self.val(w, pool), self.val(w, pool, 0.4)]
            params = [t] * len(args)
            text = ", ".join("%s %s" % (t, x) for x in args)
            if kind == "flagged":
                params.append("i1")
                text += ", i1 %s" % r.choice(["true", "false"])
            emit("%%%s = call %s @%s(%s)" % (v, t, self.intrinsic(name, w, params), text))
            pool[w].append("%" + v)
        elif kind == "overflow":
            w = self.width((4, 8), (1, 1))
            t = "i%d" % w
            name = r.choice(ORACLE_OVERFLOW) + ".with.overflow"
            full = self.intrinsic(name, w, [t, t], "{ %s, i1 }" % t)
            emit("%%%s = call { %s, i1 } @%s(%s %s, %s %s)" % (v, t, full, t, self.val(w, pool, 0.05), t,
                                                               self.val(w, pool)))
            for field in (0, 1):
                if r.random() < 0.8 or field == 1:
                    e = self.fresh()
                    emit("%%%s = extractvalue { %s, i1 } %%%s, %d" % (e, t, v, field))
                    pool[w if field == 0 else 1].append("%" + e)
        elif kind == "bswap":
            # Two bytes mixed into an i16, swapped and brought back.
            hi, lo, sw, sh = self.fresh(), self.fresh(), self.fresh(), self.fresh()
            emit("%%%s = zext i8 %s to i16" % (hi, self.val(8, pool, 0.05)))
            emit("%%%s = mul i16 %%%s, %d" % (lo, hi, r.choice([3, 5, 129, 257, 1001])))
            emit("%%%s = call i16 @%s(i16 %%%s)" % (sw, self.intrinsic("bswap", 16, ["i16"]), lo))
            emit("%%%s = lshr i16 %%%s, %d" % (sh, sw, r.randint(0, 8)))
            emit("%%%s = trunc i16 %%%s to i8" % (v, sh))
            pool[8].append("%" + v)
        elif kind == "assume":
            self.declare("llvm.assume", "declare void @llvm.assume(i1)")
            emit("call void @llvm.assume(i1 %s)" % self.val(1, pool, 0))
        elif kind == "source":
            fits = [n for n in ["input1", "input4", "input8", "fresh8", "input4"] if int(n[-1]) <= self.call_bits]
            if self.calls >= 2 or not fits:
                return
            name = r.choice(fits)
            w = int(name[-1])
            self.calls += 1
            self.call_bits -= w
            self.declare(name, ORACLE_EXTERNALS[name])
            note = " noundef" if name != "fresh8" and r.random() < 0.25 else ""
            c = self.fresh("c")
            emit("%%%s = call%s i%d @%s()" % (c, note, w, name))
            pool[w].append("%" + c)
        elif kind == "ext":
            self.declare("ext", ORACLE_EXTERNALS["ext"])
            emit("call void @ext()")
        elif kind == "sink":
            name = r.choice(["sink1", "sink4", "sink8", "use8"])
            w = int(name[-1])
            self.declare(name, ORACLE_EXTERNALS[name])
            note = " noundef" if name != "use8" and r.random() < 0.5 else ""
            emit("call void @%s(i%d%s %s)" % (name, w, note, self.val(w, pool, 0.05)))
        else:
            self.marker(r.choice(self.MARKERS), emit)

    def kind_weights(self, kinds, weights):
        """The weights of the instruction kinds where the next one goes."""
        return weights

    def freeze_width(self):
        return self.width(weights=(3, 3, 1))

    def marker(self, kind, emit):
        self.declare("verif_" + kind, "declare void @verif_%s(...)" % kind)
        emit("call void (...) @verif_%s()" % kind)

    def function(self):
        r, a = self.r, self.a
        args, left = self.signature()
        self.call_bits = left + 1 if sum(w for _, w, _ in args) <= 9 else 16
        ret = r.choice(["i8", "i8", "i8", "i4", "void"])
        nblocks = r.randint(2, max(2, a.blocks))
        names = ["entry"] + ["bb%d" % b for b in range(1, nblocks)]
        succs = []
        for b in range(nblocks):
            later = list(range(b + 1, nblocks))
            if not later:
                succs.append(("ret", []))
                continue
            kind = r.choices(["br", "cond", "switch", "unreachable"], [2, 5, 2, 0.5])[0]
            if kind == "unreachable" and not any(b + 1 in ts for _, ts in succs):
                kind = "cond"  # block b + 1 needs another way in
            if kind == "unreachable":
                succs.append(("unreachable", []))
            elif kind == "br" or len(later) == 1:
                succs.append(("br", [b + 1]))
            elif kind == "cond":
                succs.append(("cond", [b + 1, r.choice(later[1:])]))
            else:
                k = min(len(later) - 1, r.randint(1, a.cases))
                succs.append(("switch", [b + 1] + r.sample(later[1:], k)))
        preds = [[] for _ in range(nblocks)]
        for b, (_, ts) in enumerate(succs):
            for t in ts:
                preds[t].append(b)
        # Blocks are in topological order, so dominators form a chain and a
        # block's immediate dominator is its latest strict dominator.
        dom = [{0}]
        for b in range(1, nblocks):
            dom.append(set.intersection(*[dom[p] for p in preds[b]]) | {b})
        idom = [max(d - {b}) if b else None for b, d in enumerate(dom)]

        body = []
        ends = [None] * nblocks  # values available at the end of each block
        start = {1: [], 4: [], 8: []}
        for n, w, _ in args:
            start[w].append("%" + n)
        warned = False
        for b in range(nblocks):
            base = start if b == 0 else ends[idom[b]]
            pool = {w: list(vs) for w, vs in base.items()}
            lines = []
            emit = lambda text: lines.append("  " + text)
            if b == 0:
                # Values of every width from the start, through casts of the
                # arguments.
                for w in (1, 4, 8):
                    if not pool[w]:
                        src = r.choice([x for x in (1, 4, 8) if pool[x]])
                        op = "trunc" if src > w else r.choice(["zext", "sext"])
                        flags = {"trunc": ["nuw", "nsw"], "zext": ["nneg"], "sext": []}[op]
                        v = self.fresh()
                        emit("%%%s = %s%s i%d %s to i%d" % (v, op, self.flags(flags), src, r.choice(pool[src]), w))
                        pool[w].append("%" + v)
            if len(preds[b]) > 1:
                for _ in range(r.randint(1, 2)):
                    w = self.width()
                    v = self.fresh()
                    incoming = ", ".join("[ %s, %%%s ]" % (self.val(w, ends[p], 0.25), names[p]) for p in preds[b])
                    emit("%%%s = phi i%d %s" % (v, w, incoming))
                    pool[w].append("%" + v)
            for _ in range(r.randint(1, a.insts + 2)):
                self.instruction(pool, emit)
            if any("@verif_warn" in l for l in lines):
                warned = True
            if b == nblocks - 1 and not warned:
                at = r.randint(len([l for l in lines if " phi " in l]), len(lines))
                extra = []
                self.marker("warn", extra.append)
                lines.insert(at, "  " + extra[0])
            ends[b] = pool
            kind, ts = succs[b]
            if kind == "ret":
                emit("ret void" if ret == "void" else "ret %s %s" % (ret, self.val(int(ret[1:]), pool, 0.1)))
            elif kind == "unreachable":
                emit("unreachable")
            elif kind == "br":
                emit("br label %%%s" % names[ts[0]])
            elif kind == "cond":
                emit("br i1 %s, label %%%s, label %%%s" % (self.val(1, pool, 0.02), names[ts[0]], names[ts[1]]))
            else:
                w = self.width((4, 8), (1, 1))
                cases = r.sample(range(-(1 << (w - 1)), 1 << (w - 1)), len(ts) - 1)
                table = " ".join("i%d %d, label %%%s" % (w, c, names[t]) for c, t in zip(cases, ts[1:]))
                emit("switch i%d %s, label %%%s [ %s ]" % (w, self.val(w, pool, 0.02), names[ts[0]], table))
            body.append("%s:" % names[b])
            body += lines
        params = ", ".join("i%d%s %%%s" % (w, " noundef" if nu else "", n) for n, w, nu in args)
        self.out.append("define %s @f(%s) {" % (ret, params))
        self.out += body
        self.out.append("}")

    def module(self):
        self.function()
        self.out += [self.decls[k] for k in sorted(self.decls)]
        return "\n".join(self.out) + "\n"


class _Block:
    """A block of LoopOracleGenerator's control flow graph."""

    def __init__(self, loop):
        self.loop = loop  # the innermost loop it was built in, or None
        self.term = "br"  # br, cond, switch, ret or unreachable
        self.targets = []
        self.exit_test = False  # a cond whose test is its loop's exit test
        self.latch_of = None  # the loop whose header it branches back to
        self.header_of = None
        self.name = None


class _Loop:
    def __init__(self, parent):
        self.parent = parent
        self.depth = parent.depth + 1 if parent else 1
        self.header = None
        self.exit = None
        self.next = {}  # latch -> the induction value it takes back


# Induction variables of LoopOracleGenerator's loops: how the value goes
# round, and the tests that keep the loop going (on %i before the step in a
# while loop, on the stepped value in a latch).
# Each step has the flags it may carry (add nuw of -1 would be poison at
# once).
LOOP_COUNTERS = {
    "up": ([("add{f} i{w} %{i}, 1", ["nuw", "nsw"]), ("add{f} i{w} %{i}, 1", ["nuw", "nsw"]),
            ("add{f} i{w} %{i}, 2", ["nuw", "nsw"]), ("sub{f} i{w} %{i}, -1", ["nsw"])],
           ["ult", "ne", "slt", "ule"]),
    "down": ([("add{f} i{w} %{i}, -1", ["nsw"]), ("sub{f} i{w} %{i}, 1", ["nuw", "nsw"])], ["ne", "ugt", "sgt"]),
    "half": ([("lshr{f} i{w} %{i}, 1", ["exact"]), ("udiv i{w} %{i}, 2", []), ("ashr i{w} %{i}, 1", [])], ["ne"]),
}
INVERSE = {"eq": "ne", "ne": "eq", "ult": "uge", "uge": "ult", "ule": "ugt", "ugt": "ule",
           "slt": "sge", "sge": "slt", "sle": "sgt", "sgt": "sle"}


class LoopOracleGenerator(OracleGenerator):
    """One function with natural loops, for tests/Inputs/oracle_unwind.py.

    The arguments and instructions are those of OracleGenerator; the body
    is built from nested regions: sequences of plain blocks, if and if/else
    diamonds, switches and loops, loops up to two deep and three at most.
    A loop is a while loop (its header tests and branches into the body or
    out), a do-while loop (the header begins the body, a latch tests and
    branches back) or a single block branching to itself. Each has an
    induction phi, counted up from a constant with a limit derived from an
    argument (masked, so that trip counts are small), or down or halved
    from such a value, with or without nuw/nsw, whose test on that value
    (now and then any i1 at hand instead) leaves or continues the loop;
    other phis carry random values round it. A block in a loop may leave
    it early (break), go back to its header (continue), do either for the
    loop around it (leaving two loops at once) or return. Back
    edges only go to the header of their own loop, which dominates them:
    the graph is reducible. Warns, stops and undefined behaviour occur
    inside loops and out. Calls whose result is an input (input1, fresh8,
    ...) are kept out of loops, where each iteration would make a new
    input; void calls (ext and the sinks, which may end the run or have
    noundef parameters) do occur in loops. A loop holds at most one freeze,
    of an i1, and only outside nested loops, so that the interpreter's
    choices stay few. The same seed always gives the same module.
    """

    def __init__(self, args):
        super().__init__(args)
        self.blocks = []
        self.room = 0
        self.nloops = 0
        self.loop_depth = 0
        self.loop_frozen = False

    # Fewer ways to end a run early than OracleGenerator has, so that more
    # runs come as far as the loops' bounds.
    DIVISORS = ["0", "-1", "1", "2", "3", "2", "3", "5"]
    MARKERS = ["warn", "warn", "warn", "stop"]

    def kind_weights(self, kinds, weights):
        out = list(weights)
        out[kinds.index("assume")] = 0.25
        if not self.loop_depth:
            return out
        out[kinds.index("source")] = 0
        out[kinds.index("freeze")] = 1.5 if self.loop_depth == 1 and not self.loop_frozen else 0
        return out

    def freeze_width(self):
        if not self.loop_depth:
            return super().freeze_width()
        self.loop_frozen = True
        return 1

    # --- The graph -----------------------------------------------------------

    def block(self, loop):
        b = _Block(loop)
        self.blocks.append(b)
        self.room -= 1
        return b

    def region(self, nxt, loop, items=None):
        """A sequence of items that ends by branching to nxt; its first block."""
        cur = nxt
        for _ in range(items or self.r.choice([1, 1, 2, 2, 3])):
            cur = self.item(cur, loop)
        return cur

    def escape(self, loop):
        """Where a block may leave the straight way: out of its loop, back to
        its header, or out of the function."""
        r = self.r
        ways = ["ret", "unreachable"] + (["break", "break", "continue", "continue"] if loop else [])
        way = r.choices(ways, [2, 0.5] + [1] * (len(ways) - 2))[0]
        if loop and loop.parent and r.random() < 0.3:
            loop = loop.parent  # out of two loops at once
        if way == "break":
            return loop.exit, None
        if way == "continue":
            return loop.header, loop
        b = self.block(None)
        b.term = way
        return b, None

    def item(self, nxt, loop, kind=None):
        r = self.r
        can_loop = self.room >= 3 and self.nloops < 3 and (loop is None or loop.depth < 2)
        if kind is None:
            kind = "plain" if self.room <= 1 else r.choices(
                ["plain", "if", "ifelse", "switch", "loop"], [3, 2, 1.5, 0.7, 4 if can_loop else 0])[0]
        if kind == "plain":
            b = self.block(loop)
            b.targets = [nxt]
            if r.random() < (0.35 if loop else 0.1):
                to, back = self.escape(loop)
                if to is not nxt:
                    b.term = "cond"
                    b.targets = [nxt, to] if r.random() < 0.5 else [to, nxt]
                    b.latch_of = back
            return b
        if kind in ("if", "ifelse"):
            c = self.block(loop)
            c.term = "cond"
            c.targets = [self.region(nxt, loop, 1), nxt if kind == "if" else self.region(nxt, loop, 1)]
            r.shuffle(c.targets)
            return c
        if kind == "switch":
            s = self.block(loop)
            s.term = "switch"
            s.targets = [nxt] + [self.region(nxt, loop, 1) for _ in range(r.randint(1, min(self.a.cases, 3)))]
            return s
        L = _Loop(loop)
        self.nloops += 1
        L.exit = nxt
        H = self.block(L)
        H.header_of = L
        L.header = H
        form = r.choice(["while", "while", "do", "do", "self"])
        if form == "self":
            H.term, H.targets, H.exit_test, H.latch_of = "cond", [H, nxt], True, L
        elif form == "while":
            latch = self.block(L)
            latch.targets, latch.latch_of = [H], L
            H.term, H.targets, H.exit_test = "cond", [self.region(latch, L), nxt], True
        else:
            latch = self.block(L)
            latch.term, latch.targets, latch.exit_test, latch.latch_of = "cond", [H, nxt], True, L
            H.targets = [self.region(latch, L)]
        return H

    def graph(self):
        """Builds the blocks; returns them in reverse postorder, entry first."""
        self.room = self.r.randint(5, max(5, self.a.blocks + 6))
        final = self.block(None)
        final.term = "ret"
        entry = self.block(None)
        first = self.region(final, None)
        entry.targets = [first if self.nloops else self.item(first, None, "loop")]
        order, seen = [], set()

        def visit(b):
            seen.add(id(b))
            for t in b.targets:
                if id(t) not in seen:
                    visit(t)
            order.append(b)

        visit(entry)
        order.reverse()
        for k, b in enumerate(order):
            b.name = "entry" if k == 0 else "loop%d" % k if b.header_of else "bb%d" % k
        return order

    @staticmethod
    def dominators(order):
        preds = {id(b): [] for b in order}
        for b in order:
            for t in b.targets:
                preds[id(t)].append(b)
        dom = {id(b): set(id(x) for x in order) for b in order}
        dom[id(order[0])] = {id(order[0])}
        changed = True
        while changed:
            changed = False
            for b in order[1:]:
                d = set.intersection(*[dom[id(p)] for p in preds[id(b)]]) | {id(b)}
                if d != dom[id(b)]:
                    dom[id(b)], changed = d, True
        # The immediate dominator is the strict dominator that all the
        # others dominate: the one with the most dominators of its own.
        idom = {}
        for b in order[1:]:
            idom[id(b)] = max((x for x in dom[id(b)] if x != id(b)), key=lambda x: len(dom[x]))
        return preds, dom, idom

    # --- The code ------------------------------------------------------------

    def function(self):
        r, a = self.r, self.a
        args, left = self.signature()
        self.call_bits = left + 1 if sum(w for _, w, _ in args) <= 9 else 16
        ret = r.choice(["i8", "i8", "i8", "i4", "void"])
        order = self.graph()
        preds, dom, idom = self.dominators(order)
        by_id = {id(b): b for b in order}
        # Loop depth from the back edges, which must be those built.
        depth = {id(b): 0 for b in order}
        for b in order:
            for t in b.targets:
                if id(t) in dom[id(b)]:
                    assert b.latch_of is t.header_of and t.header_of is not None, "a stray back edge"
                    body, work = {id(t)}, [b]
                    while work:
                        x = work.pop()
                        if id(x) not in body:
                            body.add(id(x))
                            work += preds[id(x)]
                    for x in body:
                        depth[x] += 1
                elif b.latch_of is not None and t is b.latch_of.header:
                    raise AssertionError("a latch that does not go back")
        start = {1: [], 4: [], 8: []}
        for n, w, _ in args:
            start[w].append("%" + n)
        ends, text, phis, warned = {}, {}, [], False
        for b in order:
            base = start if b is order[0] else ends[idom[id(b)]]
            pool = {w: list(vs) for w, vs in base.items()}
            self.loop_depth = depth[id(b)]
            lines = []
            emit = lambda line: lines.append("  " + line)
            if b is order[0]:
                for w in (1, 4, 8):
                    if not pool[w]:
                        src = r.choice([x for x in (1, 4, 8) if pool[x]])
                        op = "trunc" if src > w else r.choice(["zext", "sext"])
                        flags = {"trunc": ["nuw", "nsw"], "zext": ["nneg"], "sext": []}[op]
                        v = self.fresh()
                        emit("%%%s = %s%s i%d %s to i%d" % (v, op, self.flags(flags), src, r.choice(pool[src]), w))
                        pool[w].append("%" + v)
            L = b.header_of
            if L is not None:
                self.loop_start(L, pool, phis, emit)
            elif len(preds[id(b)]) > 1:
                for _ in range(r.randint(1, 2)):
                    w = self.width()
                    v = self.fresh()
                    phis.append((b, v, w, None))
                    pool[w].append("%" + v)
            for _ in range(r.randint(0 if L or b.latch_of else 1, a.insts)):
                self.instruction(pool, emit)
            if b.latch_of is not None:
                M = b.latch_of
                n = self.fresh("n")
                step, flags = r.choice(LOOP_COUNTERS[M.kind][0])
                emit("%%%s = %s" % (n, step.format(f=self.flags(flags) if r.random() < 0.5 else "", w=M.w, i=M.ind)))
                M.next[id(b)] = "%" + n
                pool[M.w].append("%" + n)
            if any("@verif_warn" in l for l in lines):
                warned = True
            ends[id(b)] = pool
            names = [t.name for t in b.targets]
            if b.term == "ret":
                emit("ret void" if ret == "void" else "ret %s %s" % (ret, self.val(int(ret[1:]), pool, 0.1)))
            elif b.term == "unreachable":
                emit("unreachable")
            elif b.term == "br":
                emit("br label %%%s" % names[0])
            elif b.term == "cond":
                c = self.exit_test(b, pool, emit) if b.exit_test else self.val(1, pool, 0.02)
                if c.startswith("!"):
                    c, names = c[1:], names[::-1]
                emit("br i1 %s, label %%%s, label %%%s" % (c, names[0], names[1]))
            else:
                w = self.width((4, 8), (1, 1))
                cases = r.sample(range(-(1 << (w - 1)), 1 << (w - 1)), len(names) - 1)
                table = " ".join("i%d %d, label %%%s" % (w, c, t) for c, t in zip(cases, names[1:]))
                emit("switch i%d %s, label %%%s [ %s ]" % (w, self.val(w, pool, 0.02), names[0], table))
            text[id(b)] = lines
        if not warned:
            b = r.choice(order)
            lines = text[id(b)]
            extra = []
            self.marker("warn", extra.append)
            lines.insert(r.randint(0, len(lines) - 1), "  " + extra[0])
        # Phis last: the values that come back along a back edge are made
        # after the header.
        heads = {id(b): [] for b in order}
        for b, v, w, L in phis:
            incoming = []
            for p in preds[id(b)]:
                if L is None:
                    x = self.val(w, ends[id(p)], 0.25)
                elif p.latch_of is L:
                    x = L.next[id(p)]
                else:
                    x = L.init
                incoming.append("[ %s, %%%s ]" % (x, p.name))
            heads[id(b)].append("  %%%s = phi i%d %s" % (v, w, ", ".join(incoming)))
        params = ", ".join("i%d%s %%%s" % (w, " noundef" if nu else "", n) for n, w, nu in args)
        self.out.append("define %s @f(%s) {" % (ret, params))
        for b in order:
            self.out.append("%s:" % b.name)
            self.out += heads[id(b)] + text[id(b)]
        self.out.append("}")

    def loop_start(self, L, pool, phis, emit):
        """The induction phi of L, other phis, and the limit its test uses;
        pool holds the values from before the loop."""
        r = self.r
        L.w = r.choice([4, 4, 8])
        L.kind = r.choices(["up", "down", "half"], [5, 3, 2])[0]
        L.random_test = r.random() < 0.15
        outside = self.val(L.w, pool, 0)
        L.init = str(r.choice([0, 0, 0, 1])) if L.kind == "up" else outside
        L.ind = "i%d" % (self.counter + 1)
        self.fresh("i")
        phis.append((L.header, L.ind, L.w, L))
        for _ in range(r.choice([0, 1, 1, 2])):
            w = self.width()
            v = self.fresh()
            phis.append((L.header, v, w, None))
        L.limit = "0"
        if L.kind == "up":
            src = self.val(L.w, pool, 0)
            lim = self.fresh("lim")
            how = r.choice(["and i{w} {s}, 3", "and i{w} {s}, 7", "and i{w} {s}, 1", "urem i{w} {s}, 5",
                            "lshr i{w} {s}, %d" % (L.w - 2), "add i{w} {s}, 0"])
            emit("%%%s = %s" % (lim, how.format(w=L.w, s=src)))
            L.limit = "%" + lim
        for b, v, w, M in phis:
            if b is L.header:
                pool[w].append("%" + v)
        if L.limit != "0":
            pool[L.w].append(L.limit)

    def exit_test(self, b, pool, emit):
        """The test that keeps b's loop going; "!" before it where the
        branch goes on when it is false."""
        r = self.r
        L = b.header_of if b.header_of is not None and b.latch_of is None else b.latch_of
        if L.random_test:
            return self.val(1, pool, 0)
        x = L.next[id(b)] if b.latch_of is L else "%" + L.ind
        pred = r.choice(LOOP_COUNTERS[L.kind][1])
        t = self.fresh("t")
        if r.random() < 0.4:
            emit("%%%s = icmp %s i%d %s, %s" % (t, INVERSE[pred], L.w, x, L.limit))
            return "!%" + t
        emit("%%%s = icmp %s i%d %s, %s" % (t, pred, L.w, x, L.limit))
        return "%" + t


def argument_parser():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--functions", type=int, default=3)
    p.add_argument("--blocks", type=int, default=6)
    p.add_argument("--insts", type=int, default=4, help="instructions per block besides phi and terminator")
    p.add_argument("--cases", type=int, default=3, help="most cases of a switch")
    p.add_argument("--markers", type=float, default=0.3, help="weight of marker calls among instructions")
    p.add_argument("--odd-names", action="store_true", help="quoted names with blanks, quotes, non-ASCII")
    p.add_argument("--distinct-blocks", action="store_true", help="no block name in two functions")
    p.add_argument("--loops", action="store_true",
                   help="allow back edges; with --oracle, a function with natural loops (LoopOracleGenerator)")
    p.add_argument("--oracle", action="store_true",
                   help="one small function for the reference interpreter; --blocks and --insts are upper bounds")
    return p


def main():
    args = argument_parser().parse_args()
    kind = (LoopOracleGenerator if args.loops else OracleGenerator) if args.oracle else Generator
    sys.stdout.write(kind(args).module())


if __name__ == "__main__":
    main()
