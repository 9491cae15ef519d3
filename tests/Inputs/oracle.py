"""Checks quelmar --smt2 against a reference interpreter, input by input.

usage: oracle.py [--quelmar PATH] [--seeds 1-200 | --module FILE.ll ...]
                 [--keep DIR] [--show N] [--no-table] [--pipeline]
                 [--z3 z3] [--lli lli-19] [--opt opt-19]
       oracle.py --interpret FILE.ll [NAME=VALUE|NAME=poison ...]
       oracle.py --cases FILE

For each module (bench/genmodule.py --oracle --seed S, or the files given
with --module) the inputs of each defined function are enumerated: every
argument and every result of an external call, each a value of its width
or poison. All assignments are tried when there are at most EXHAUSTIVE of
them, otherwise SAMPLES of them drawn with a fixed seed. For each one the
interpreter below says whether the function has a run that reaches a
verif_warn call without a verif_stop call, and z3 says whether the script
quelmar wrote is satisfiable with those inputs pinned (one z3 process per
module, a push/pop per assignment); the answers must be the same.

The interpreter follows LLVM's LangRef on the subset the generator writes:
  * a run starts in the first block and ends at ret, at unreachable, or
    before an instruction with immediate undefined behaviour: division or
    remainder by zero or poison, sdiv/srem of INT_MIN or poison by -1, a
    br or switch on poison, llvm.assume of false or poison, poison passed
    to a noundef parameter;
  * poison comes from the flags (nsw, nuw, exact, disjoint, nneg, trunc's
    nuw/nsw), shifts by the width or more, ctlz/cttz at zero and abs at the
    minimum with their flag set, and from poison operands; select takes the
    poison of its condition and of the chosen arm only, a phi that of its
    edge, freeze is never poison (an arbitrary value where its operand is);
  * an external call may not return, so a run may also end just before
    one; intrinsics and markers always return;
  * the answer is yes when some choice of frozen values and of end point
    gives a run that executed a warn call and no stop call.
Where the script declares the poison flag p@I@NAME of an input, poison is
pinned like a value. Where an input may be poison but has no flag, the
script says that its poison changes nothing: on assignments that make it
poison the input is left free, and the script must answer whether some
value or poison there gives a violation. An input whose value symbol the
script does not declare is reported.

The interpreter is checked against lli-19 twice: every operation it knows
on whole ranges of arguments (table_check), and for each module the runs
without undefined behaviour, where a driver prints every value, marker,
external call and the returned value, and the interpreter must print the
same wherever it does not say poison. --cases and --interpret give its
answers for oracle-langref.test, which holds LangRef's.

--pipeline interprets each module as opt-19 -passes=lower-invoke,simplifycfg
leaves it (quelmar's own passes), which tells the encoder's mismatches from
those of runs with undefined behaviour that the passes have changed.

Prints one line per problem and a summary; exits 1 if there is any.
"""
import argparse
import itertools
import os
import random
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solve  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "bench", "genmodule.py")
EXHAUSTIVE = 1100
SAMPLES = 160
LLI_RUNS = 40
FREE_BUDGET = 8000  # interpreter runs per function for inputs the script leaves free
FREE = "free"
MARKERS = ("verif_warn", "verif_stop", "verif_fail")


class ParseError(Exception):
    pass


# --- Reading the textual IR the generator writes -----------------------------

TOKEN = re.compile(r"\s*(?:(;.*)|([%@][-A-Za-z0-9_.$]+|[A-Za-z_][A-Za-z0-9_.]*|-?\d+|#\d+|\.\.\.|[(){}\[\],=]))")


def tokenize(line):
    out, pos = [], 0
    line = line.rstrip()
    while pos < len(line):
        m = TOKEN.match(line, pos)
        if not m:
            if line[pos:].strip() == "":
                break
            raise ParseError("cannot read %r" % line[pos:])
        if m.group(1) is not None:
            break
        out.append(m.group(2))
        pos = m.end()
    return out


class Tokens:
    def __init__(self, toks):
        self.t = toks
        self.i = 0

    def peek(self, k=0):
        return self.t[self.i + k] if self.i + k < len(self.t) else None

    def next(self):
        tok = self.peek()
        if tok is None:
            raise ParseError("unexpected end of line")
        self.i += 1
        return tok

    def expect(self, tok):
        got = self.next()
        if got != tok:
            raise ParseError("expected %r, got %r" % (tok, got))

    def accept(self, tok):
        if self.peek() == tok:
            self.i += 1
            return True
        return False

    def done(self):
        return self.i >= len(self.t)


def width_of(tok):
    if not re.fullmatch(r"i\d+", tok or ""):
        raise ParseError("not an integer type: %r" % tok)
    return int(tok[1:])


def read_type(ts):
    """An integer width, "void", or ("pair", width) for { iN, i1 }."""
    if ts.accept("void"):
        return "void"
    if ts.accept("{"):
        w = width_of(ts.next())
        ts.expect(",")
        if ts.next() != "i1":
            raise ParseError("only { iN, i1 } structs")
        ts.expect("}")
        return ("pair", w)
    return width_of(ts.next())


PARAM_ATTRS = {"noundef", "signext", "zeroext", "nonnull", "inreg", "immarg"}


class Function:
    def __init__(self, name, ret, params, defined, ret_attrs):
        self.name, self.ret, self.params, self.defined = name, ret, params, defined
        self.ret_attrs = ret_attrs
        self.blocks = []  # (name, [Inst])


class Inst:
    def __init__(self, op, dest, raw):
        self.op, self.dest, self.raw = op, dest, raw


class Module:
    def __init__(self, text):
        self.functions = []
        self.by_name = {}
        cur = None
        pending = ""
        for line in text.splitlines():
            # LLVM writes a switch's cases on lines of their own.
            line = pending + line.split(";")[0].rstrip() if pending else line
            if line.count("[") > line.count("]"):
                pending = line + " "
                continue
            pending = ""
            try:
                cur = self.line(line, cur)
            except ParseError as e:
                raise ParseError("%s in %r" % (e, line.strip()))

    def line(self, line, cur):
        """Reads one line; returns the function whose body goes on, if any."""
        if not line.strip() or line.lstrip().startswith(";"):
            return cur
        if line.startswith(("define ", "declare ")):
            fn = self.header(line)
            fn.raw = line
            self.functions.append(fn)
            self.by_name[fn.name] = fn
            return fn if fn.defined else None
        if line.startswith("}"):
            return None
        if cur is not None and not line.startswith(" ") and re.fullmatch(r"[A-Za-z0-9_.]+:.*", line.strip()):
            cur.blocks.append((line.strip().split(":")[0], []))
        elif cur is not None:
            if not cur.blocks:
                cur.blocks.append(("", []))
            cur.blocks[-1][1].append(self.instruction(line))
        elif not line.startswith(("source_filename", "target ", "attributes ", "!", "@")):
            raise ParseError("unexpected line")
        return cur

    @staticmethod
    def header(line):
        line = line.rstrip()
        ts = Tokens(tokenize(line[:-1] if line.endswith("{") else line))
        defined = ts.next() == "define"
        ret_attrs = set()
        while ts.peek() in PARAM_ATTRS:
            ret_attrs.add(ts.next())
        ret = read_type(ts)
        name = ts.next()[1:]
        ts.expect("(")
        params = []
        while not ts.accept(")"):
            if ts.accept("..."):
                continue
            w = read_type(ts)
            attrs = set()
            while ts.peek() in PARAM_ATTRS:
                attrs.add(ts.next())
            pname = ts.next()[1:] if ts.peek() and ts.peek().startswith("%") else None
            params.append((w, attrs, pname))
            ts.accept(",")
        return Function(name, ret, params, defined, ret_attrs)

    @staticmethod
    def operand(ts):
        tok = ts.next()
        if tok.startswith("%"):
            return ("v", tok[1:])
        if tok in ("true", "false"):
            return ("c", 1 if tok == "true" else 0)
        if tok == "poison":
            return ("p",)
        if re.fullmatch(r"-?\d+", tok):
            return ("c", int(tok))
        raise ParseError("not an operand: %r" % tok)

    def instruction(self, line):
        ts = Tokens(tokenize(line))
        dest = None
        if ts.peek(1) == "=":
            dest = ts.next()[1:]
            ts.next()
        op = ts.next()
        inst = Inst(op, dest, line)
        if op in BINOPS:
            inst.flags = set()
            while ts.peek() in ("nuw", "nsw", "exact", "disjoint"):
                inst.flags.add(ts.next())
            inst.w = width_of(ts.next())
            inst.args = [self.operand(ts)]
            ts.expect(",")
            inst.args.append(self.operand(ts))
        elif op == "icmp":
            inst.pred = ts.next()
            inst.w = width_of(ts.next())
            inst.args = [self.operand(ts)]
            ts.expect(",")
            inst.args.append(self.operand(ts))
        elif op == "select":
            ts.expect("i1")
            c = self.operand(ts)
            ts.expect(",")
            inst.w = width_of(ts.next())
            a = self.operand(ts)
            ts.expect(",")
            ts.next()
            inst.args = [c, a, self.operand(ts)]
        elif op == "freeze":
            inst.w = width_of(ts.next())
            inst.args = [self.operand(ts)]
        elif op in ("trunc", "zext", "sext"):
            inst.flags = set()
            while ts.peek() in ("nuw", "nsw", "nneg"):
                inst.flags.add(ts.next())
            inst.src = width_of(ts.next())
            inst.args = [self.operand(ts)]
            ts.expect("to")
            inst.w = width_of(ts.next())
        elif op == "phi":
            inst.w = width_of(ts.next())
            inst.incoming = {}
            while not ts.done():
                ts.expect("[")
                v = self.operand(ts)
                ts.expect(",")
                inst.incoming[ts.next()[1:]] = v
                ts.expect("]")
                ts.accept(",")
        elif op == "extractvalue":
            t = read_type(ts)
            inst.w = t[1]
            inst.args = [self.operand(ts)]
            ts.expect(",")
            inst.index = int(ts.next())
            if inst.index == 1:
                inst.w = 1
        elif op == "call":
            inst.ret_attrs = set()
            while ts.peek() in PARAM_ATTRS:
                inst.ret_attrs.add(ts.next())
            inst.ret = read_type(ts)
            if ts.accept("("):  # a function type: (...)
                while not ts.accept(")"):
                    ts.next()
            callee = ts.next()
            if not callee.startswith("@"):
                raise ParseError("only direct calls")
            inst.callee = callee[1:]
            ts.expect("(")
            inst.args, inst.arg_attrs = [], []
            while not ts.accept(")"):
                w = read_type(ts)
                attrs = set()
                while ts.peek() in PARAM_ATTRS:
                    attrs.add(ts.next())
                inst.args.append(self.operand(ts))
                inst.arg_attrs.append((w, attrs))
                ts.accept(",")
        elif op == "br":
            if ts.accept("label"):
                inst.targets = [ts.next()[1:]]
                inst.args = []
            else:
                ts.expect("i1")
                inst.args = [self.operand(ts)]
                ts.expect(",")
                ts.expect("label")
                t = ts.next()[1:]
                ts.expect(",")
                ts.expect("label")
                inst.targets = [t, ts.next()[1:]]
        elif op == "switch":
            inst.w = width_of(ts.next())
            inst.args = [self.operand(ts)]
            ts.expect(",")
            ts.expect("label")
            inst.default = ts.next()[1:]
            ts.expect("[")
            inst.cases = []
            while not ts.accept("]"):
                ts.next()
                c = self.operand(ts)[1] & ((1 << inst.w) - 1)
                ts.expect(",")
                ts.expect("label")
                inst.cases.append((c, ts.next()[1:]))
        elif op == "ret":
            inst.args = [] if ts.accept("void") else [None]
            if inst.args:
                inst.w = width_of(ts.next())
                inst.args = [self.operand(ts)]
        elif op == "unreachable":
            inst.args = []
        else:
            raise ParseError("unknown instruction %r" % op)
        # The result's type: a width, ("pair", w) or None.
        inst.rw = None if dest is None else 1 if op == "icmp" else inst.ret if op == "call" else inst.w
        return inst


# --- LangRef semantics ---------------------------------------------------------

BINOPS = {"add", "sub", "mul", "udiv", "sdiv", "urem", "srem", "and", "or", "xor", "shl", "lshr", "ashr"}
POISON = None
ORACLE_UNARY_NAMES = ["ctpop", "bitreverse"]
ORACLE_PAIR_NAMES = ["smin", "smax", "umin", "umax", "sadd.sat", "uadd.sat", "ssub.sat", "usub.sat"]


class UB(Exception):
    pass


def sx(v, w):
    return v - (1 << w) if (v >> (w - 1)) & 1 else v


def binop(op, flags, w, a, b):
    m = (1 << w) - 1
    if op in ("udiv", "urem", "sdiv", "srem"):
        if b is POISON or b == 0:
            raise UB("%s by %s" % (op, "poison" if b is POISON else "zero"))
        if op in ("sdiv", "srem") and b == m and (a is POISON or a == 1 << (w - 1)):
            raise UB("%s of %s by -1" % (op, "poison" if a is POISON else "INT_MIN"))
    if a is POISON or b is POISON:
        return POISON
    if op == "add":
        r = a + b
        if "nuw" in flags and r > m or "nsw" in flags and not -(1 << (w - 1)) <= sx(a, w) + sx(b, w) < 1 << (w - 1):
            return POISON
        return r & m
    if op == "sub":
        if "nuw" in flags and a < b or "nsw" in flags and not -(1 << (w - 1)) <= sx(a, w) - sx(b, w) < 1 << (w - 1):
            return POISON
        return (a - b) & m
    if op == "mul":
        if "nuw" in flags and a * b > m or "nsw" in flags and not -(1 << (w - 1)) <= sx(a, w) * sx(b, w) < 1 << (w - 1):
            return POISON
        return (a * b) & m
    if op in ("shl", "lshr", "ashr"):
        if b >= w:
            return POISON
        if op == "shl":
            r = (a << b) & m
            if "nuw" in flags and r >> b != a or "nsw" in flags and sx(r, w) >> b != sx(a, w):
                return POISON
            return r
        if "exact" in flags and a & ((1 << b) - 1):
            return POISON
        return a >> b if op == "lshr" else (sx(a, w) >> b) & m
    if op in ("udiv", "urem"):
        if op == "udiv" and "exact" in flags and a % b:
            return POISON
        return a // b if op == "udiv" else a % b
    if op in ("sdiv", "srem"):
        x, y = sx(a, w), sx(b, w)
        q = abs(x) // abs(y) * (1 if (x < 0) == (y < 0) else -1)
        rem = x - q * y
        if op == "sdiv":
            return POISON if "exact" in flags and rem else q & m
        return rem & m
    if op == "and":
        return a & b
    if op == "or":
        return POISON if "disjoint" in flags and a & b else a | b
    return a ^ b


ICMP = {
    "eq": lambda a, b, w: a == b, "ne": lambda a, b, w: a != b,
    "ugt": lambda a, b, w: a > b, "uge": lambda a, b, w: a >= b,
    "ult": lambda a, b, w: a < b, "ule": lambda a, b, w: a <= b,
    "sgt": lambda a, b, w: sx(a, w) > sx(b, w), "sge": lambda a, b, w: sx(a, w) >= sx(b, w),
    "slt": lambda a, b, w: sx(a, w) < sx(b, w), "sle": lambda a, b, w: sx(a, w) <= sx(b, w),
}


def cast(op, flags, src, dst, a):
    if a is POISON:
        return POISON
    if op == "trunc":
        r = a & ((1 << dst) - 1)
        if "nuw" in flags and a >> dst or "nsw" in flags and sx(r, dst) != sx(a, src):
            return POISON
        return r
    if op == "zext":
        return POISON if "nneg" in flags and a >> (src - 1) else a
    return sx(a, src) & ((1 << dst) - 1)


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def intrinsic(name, w, args):
    """Value of llvm.NAME.iW on args (poison is None); a pair for with.overflow."""
    m = (1 << w) - 1
    smin, smax = -(1 << (w - 1)), (1 << (w - 1)) - 1
    if name in ("abs", "ctlz", "cttz"):
        a, flag = args
        if a is POISON or flag is POISON:
            return POISON
        if name == "abs":
            return POISON if flag and a == 1 << (w - 1) else abs(sx(a, w)) & m
        if a == 0:
            return POISON if flag else w
        bits = format(a, "0%db" % w)
        return len(bits) - len(bits.lstrip("0")) if name == "ctlz" else len(bits) - len(bits.rstrip("0"))
    if any(x is POISON for x in args):
        return POISON
    if name == "ctpop":
        return bin(args[0]).count("1")
    if name == "bitreverse":
        return int(format(args[0], "0%db" % w)[::-1], 2)
    if name == "bswap":
        return int.from_bytes(args[0].to_bytes(w // 8, "little"), "big")
    if name in ("fshl", "fshr"):
        a, b, c = args
        s = c % w
        both = (a << w) | b
        return ((both << s) >> w) & m if name == "fshl" else (both >> s) & m
    a, b = args
    x, y = sx(a, w), sx(b, w)
    if name in ("smin", "smax"):
        return (min if name == "smin" else max)(x, y) & m
    if name in ("umin", "umax"):
        return (min if name == "umin" else max)(a, b)
    if name.endswith(".sat"):
        return {"sadd.sat": lambda: clamp(x + y, smin, smax) & m,
                "ssub.sat": lambda: clamp(x - y, smin, smax) & m,
                "uadd.sat": lambda: min(a + b, m),
                "usub.sat": lambda: max(a - b, 0)}[name]()
    if name.endswith(".with.overflow"):
        kind = name.split(".")[0]
        exact = {"sadd": x + y, "ssub": x - y, "smul": x * y,
                 "uadd": a + b, "usub": a - b, "umul": a * b}[kind]
        lo, hi = (smin, smax) if kind[0] == "s" else (0, m)
        return (exact & m, 0 if lo <= exact <= hi else 1)
    raise ParseError("unknown intrinsic llvm.%s" % name)


class Interpreter:
    """Runs one defined function of a Module."""

    def __init__(self, module, fn):
        self.module, self.fn = module, fn
        self.blocks = {name: insts for name, insts in fn.blocks}
        self.entry = fn.blocks[0][0]
        self.sites = {}  # id(call inst) -> site number
        for _, insts in fn.blocks:
            for inst in insts:
                if inst.op == "call" and self.kind(inst) == "external":
                    self.sites[id(inst)] = len(self.sites)

    def kind(self, inst):
        if inst.callee.startswith("llvm."):
            return "assume" if inst.callee == "llvm.assume" else "intrinsic"
        if inst.callee in MARKERS:
            return inst.callee[6:]
        return "external"

    def noundef_param(self, inst, k):
        callee = self.module.by_name.get(inst.callee)
        decl = callee is not None and k < len(callee.params) and "noundef" in callee.params[k][1]
        return decl or "noundef" in inst.arg_attrs[k][1]

    def noundef_result(self, inst):
        callee = self.module.by_name.get(inst.callee)
        return "noundef" in inst.ret_attrs or callee is not None and "noundef" in callee.ret_attrs

    def inputs(self):
        """(kind, name, width, may be poison) for arguments and call results."""
        out = [("a", n, w, "noundef" not in attrs) for w, attrs, n in self.fn.params]
        for _, insts in self.fn.blocks:
            for inst in insts:
                if inst.op == "call" and inst.dest and self.kind(inst) == "external":
                    out.append(("v", inst.dest, inst.ret, not self.noundef_result(inst)))
        return out

    @staticmethod
    def get(env, operand, w):
        if operand[0] == "v":
            return env[operand[1]]
        if operand[0] == "p":
            return POISON
        return operand[1] & ((1 << w) - 1)

    def value(self, inst, env):
        """The result of a value instruction (not a call of an external)."""
        g = self.get
        op = inst.op
        if op in BINOPS:
            return binop(op, inst.flags, inst.w, g(env, inst.args[0], inst.w), g(env, inst.args[1], inst.w))
        if op == "icmp":
            a, b = g(env, inst.args[0], inst.w), g(env, inst.args[1], inst.w)
            return POISON if a is POISON or b is POISON else int(ICMP[inst.pred](a, b, inst.w))
        if op == "select":
            c = g(env, inst.args[0], 1)
            return POISON if c is POISON else g(env, inst.args[1 if c else 2], inst.w)
        if op in ("trunc", "zext", "sext"):
            return cast(op, inst.flags, inst.src, inst.w, g(env, inst.args[0], inst.src))
        if op == "extractvalue":
            s = env[inst.args[0][1]]
            return POISON if s is POISON else s[inst.index]
        if op == "call":
            m = re.fullmatch(r"llvm\.(.*)\.i(\d+)", inst.callee)
            w = int(m.group(2))
            args = [g(env, a, t if isinstance(t, int) else w) for a, (t, _) in zip(inst.args, inst.arg_attrs)]
            return intrinsic(m.group(1), w, args)
        raise ParseError("no value for %s" % op)

    def enter(self, block, prev, env):
        """Evaluates the phis at the top of block on the edge from prev."""
        insts = self.blocks[block]
        i, vals = 0, []
        while i < len(insts) and insts[i].op == "phi":
            vals.append((insts[i].dest, self.get(env, insts[i].incoming[prev], insts[i].w)))
            i += 1
        for d, v in vals:
            env[d] = v
        return i

    def successor(self, inst, env):
        if inst.op == "br":
            if not inst.args:
                return inst.targets[0]
            c = self.get(env, inst.args[0], 1)
            if c is POISON:
                raise UB("br on poison")
            return inst.targets[0 if c else 1]
        v = self.get(env, inst.args[0], inst.w)
        if v is POISON:
            raise UB("switch on poison")
        for c, t in inst.cases:
            if c == v:
                return t
        return inst.default

    def violates(self, inputs):
        """Does some run on these inputs execute a warn and no stop? Leaves
        in self.why how the run found (or the last one tried) ended."""
        return self.explore(self.entry, None, dict(inputs), False, None, (self.entry,))

    def leaf(self, answer, path, warn, inst, why):
        self.why = "%s: %s at '%s'%s (blocks %s)" % (
            "sat" if answer else "unsat", why, inst.raw.strip(),
            "" if answer or why == "stop" else ", warn reached" if warn else ", no warn before",
            " ".join(path))
        return answer

    def explore(self, block, prev, env, warn, start, path):
        insts = self.blocks[block]
        i = self.enter(block, prev, env) if start is None else start
        while True:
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
                            return self.leaf(warn, path, warn, inst, "assume of %s ends the run"
                                             % ("poison" if c is POISON else "false"))
                    elif kind == "external":
                        if warn:
                            return self.leaf(True, path, warn, inst, "warn, then the run may end before the call")
                        for k, a in enumerate(inst.args):
                            if self.noundef_param(inst, k) and self.get(env, a, inst.arg_attrs[k][0]) is POISON:
                                return self.leaf(warn, path, warn, inst, "poison to a noundef parameter ends the run")
                    elif kind == "intrinsic":
                        env[inst.dest] = self.value(inst, env)
                elif op == "freeze":
                    v = self.get(env, inst.args[0], inst.w)
                    if v is POISON:
                        for choice in range(1 << inst.w):
                            e = dict(env)
                            e[inst.dest] = choice
                            if self.explore(block, prev, e, warn, i + 1, path + ("%%%s=%d" % (inst.dest, choice),)):
                                return True
                        return False
                    env[inst.dest] = v
                elif op in ("br", "switch"):
                    nxt = self.successor(inst, env)
                    prev, block = block, nxt
                    path = path + (block,)
                    insts = self.blocks[block]
                    i = self.enter(block, prev, env)
                    continue
                elif op in ("ret", "unreachable"):
                    return self.leaf(warn, path, warn, inst, "the run ends")
                else:
                    env[inst.dest] = self.value(inst, env)
            except UB as e:
                return self.leaf(warn, path, warn, inst, "%s ends the run" % e)
            i += 1

    def trace(self, inputs):
        """What the driver module prints for a run on inputs with every call
        returning: every value ("?" where it is poison), the markers, the
        external calls with their arguments and the returned value. None
        when the run has undefined behaviour or freezes poison, since then
        lli's run may differ."""
        env = dict(inputs)
        if any(v is POISON for v in env.values()):
            return None
        show = lambda v: "?" if v is POISON else str(v)
        block, prev = self.entry, None
        insts = self.blocks[block]
        i = self.enter(block, prev, env)
        out = ["%s %s" % (phi.dest, show(env[phi.dest])) for phi in insts[:i]]
        try:
            while True:
                inst = insts[i]
                op = inst.op
                if op == "call":
                    kind = self.kind(inst)
                    if kind in ("warn", "stop"):
                        out.append(kind)
                    elif kind == "assume":
                        if self.get(env, inst.args[0], 1) != 1:
                            return None
                    elif kind == "external":
                        vals = []
                        for k, (a, (t, _)) in enumerate(zip(inst.args, inst.arg_attrs)):
                            vals.append(self.get(env, a, t))
                            if vals[-1] is POISON and self.noundef_param(inst, k):
                                return None
                        out.append(" ".join(["call", str(self.sites[id(inst)])] + [show(v) for v in vals]))
                    elif kind == "intrinsic":
                        env[inst.dest] = self.value(inst, env)
                elif op == "freeze":
                    env[inst.dest] = self.get(env, inst.args[0], inst.w)
                    if env[inst.dest] is POISON:
                        return None
                elif op in ("br", "switch"):
                    prev, block = block, self.successor(inst, env)
                    insts = self.blocks[block]
                    i = self.enter(block, prev, env)
                    out += ["%s %s" % (phi.dest, show(env[phi.dest])) for phi in insts[:i]]
                    continue
                elif op == "ret":
                    out.append("ret %s" % show(self.get(env, inst.args[0], inst.w)) if inst.args else "ret")
                    return out
                elif op == "unreachable":
                    return None
                else:
                    env[inst.dest] = self.value(inst, env)
                if isinstance(inst.rw, int):
                    out.append("%s %s" % (inst.dest, show(env[inst.dest])))
                i += 1
        except UB:
            return None


# --- lli-19 checks the interpreter ---------------------------------------------

def c_string(name, text):
    data = text.encode() + b"\0"
    body = "".join(chr(b) if 32 <= b < 127 and b not in (34, 92) else "\\%02X" % b for b in data)
    return '@%s = private constant [%d x i8] c"%s"' % (name, len(data), body)


def driver(module, interp, runs):
    """A module that runs the function on each input assignment of runs and
    prints what Interpreter.trace returns, with calls answered from tables."""
    fn = interp.fn
    out = [c_string("__s_warn", "warn"), c_string("__s_stop", "stop"), c_string("__s_ret", "ret"),
           c_string("__f_run", "run %d\n"), c_string("__f_ret", "ret %u\n"),
           "@__idx = internal global i32 0",
           "declare i32 @printf(ptr, ...)", "declare i32 @puts(ptr)",
           "define void @verif_warn(...) {\n  call i32 @puts(ptr @__s_warn)\n  ret void\n}",
           "define void @verif_stop(...) {\n  call i32 @puts(ptr @__s_stop)\n  ret void\n}",
           "define void @verif_fail(...) {\n  ret void\n}"]
    for f in module.functions:
        if not f.defined and f.name.startswith("llvm."):
            out.append(f.raw)
    body = ["define %s @%s(%s) {" % (type_text(fn.ret), fn.name,
                                     ", ".join("i%d %%%s" % (w, n) for w, _, n in fn.params))]
    out.append(c_string("__f_val", "%s %u\n"))
    for name, insts in fn.blocks:
        body.append("%s:" % name)
        nphis = sum(1 for inst in insts if inst.op == "phi")
        for n, inst in enumerate(insts):
            line = inst.raw
            if inst.op == "call" and id(inst) in interp.sites:
                k = interp.sites[id(inst)]
                line = line.replace("@%s(" % inst.callee, "@__site_%d(" % k, 1)
                params = ", ".join("i%d %%a%d" % (t, j) for j, (t, _) in enumerate(inst.arg_attrs))
                fmt = "call %d" + " %u" * len(inst.arg_attrs) + "\n"
                out.append(c_string("__f_site%d" % k, fmt))
                lines = ["define %s @__site_%d(%s) {" % (type_text(inst.ret), k, params)]
                zs = []
                for j, (t, _) in enumerate(inst.arg_attrs):
                    lines.append("  %%z%d = zext i%d %%a%d to i32" % (j, t, j))
                    zs.append(", i32 %%z%d" % j)
                lines.append("  call i32 (ptr, ...) @printf(ptr @__f_site%d, i32 %d%s)" % (k, k, "".join(zs)))
                if inst.ret == "void":
                    lines.append("  ret void")
                else:
                    table = ", ".join("i%d %d" % (inst.ret, r[inst.dest]) for r in runs)
                    out.append("@__tab%d = private constant [%d x i%d] [%s]" % (k, len(runs), inst.ret, table))
                    lines += ["  %i = load i32, ptr @__idx",
                              "  %%p = getelementptr [%d x i%d], ptr @__tab%d, i32 0, i32 %%i" % (len(runs), inst.ret, k),
                              "  %%v = load i%d, ptr %%p" % inst.ret,
                              "  ret i%d %%v" % inst.ret]
                out.append("\n".join(lines + ["}"]))
            body.append(line)
            # Every value is printed, after the phis for those.
            for seen in (insts[:nphis] if n + 1 == nphis else [] if inst.op == "phi" else [inst]):
                w = seen.rw
                if isinstance(w, int):
                    out.append(c_string("__n_%s" % seen.dest, seen.dest))
                    body.append("  %%__z_%s = zext i%d %%%s to i32" % (seen.dest, w, seen.dest))
                    body.append("  %%__p_%s = call i32 (ptr, ...) @printf(ptr @__f_val, ptr @__n_%s, i32 %%__z_%s)"
                                % (seen.dest, seen.dest, seen.dest))
    body.append("}")
    out.append("\n".join(body))
    main = ["define i32 @main() {"]
    for j, r in enumerate(runs):
        main.append("  store i32 %d, ptr @__idx" % j)
        main.append("  call i32 (ptr, ...) @printf(ptr @__f_run, i32 %d)" % j)
        args = ", ".join("i%d %d" % (w, r[n]) for w, _, n in fn.params)
        if fn.ret == "void":
            main.append("  call void @%s(%s)" % (fn.name, args))
            main.append("  call i32 @puts(ptr @__s_ret)")
        else:
            main.append("  %%r%d = call i%d @%s(%s)" % (j, fn.ret, fn.name, args))
            main.append("  %%z%d = zext i%d %%r%d to i32" % (j, fn.ret, j))
            main.append("  call i32 (ptr, ...) @printf(ptr @__f_ret, i32 %%z%d)" % j)
    main += ["  ret i32 0", "}"]
    out.append("\n".join(main))
    return "\n".join(out) + "\n"


def type_text(t):
    return "void" if t == "void" else "i%d" % t


def operation_table():
    """(text of a one-instruction function, its parameter widths, the value
    lists its arguments are drawn from): every operation of the subset at
    i1, i4 and i8, for the table check below."""
    i4 = list(range(16))
    i8 = list(range(256))
    i8b = [0, 1, 2, 3, 7, 8, 127, 128, 129, 200, 254, 255]
    out = []

    def add(ret, params, lines, values):
        sig = ", ".join("i%d %%%s" % (w, n) for n, w in zip("abc", params))
        body = "\n".join("  " + l for l in lines)
        out.append(("define i%d @t%d(%s) {\nentry:\n%s\n  ret i%d %%r\n}" % (ret, len(out), sig, body, ret),
                    params, values))

    for w, vals in ((1, [[0, 1], [0, 1]]), (4, [i4, i4]), (8, [i8, i8b])):
        t = "i%d" % w
        for op in sorted(BINOPS):
            add(w, [w, w], ["%%r = %s %s %%a, %%b" % (op, t)], vals)
        for pred in sorted(ICMP):
            add(1, [w, w], ["%%r = icmp %s %s %%a, %%b" % (pred, t)], vals)
        add(w, [1, w, w], ["%%r = select i1 %%a, %s %%b, %s %%c" % (t, t)], [[0, 1]] + vals)
        add(w, [w], ["%%r = freeze %s %%a" % t], vals[:1])
        for src in (1, 4, 8):
            op = "trunc" if src > w else None if src == w else "ext"
            if op is None:
                continue
            for o in (["trunc"] if op == "trunc" else ["zext", "sext"]):
                add(w, [src], ["%%r = %s i%d %%a to %s" % (o, src, t)], [{1: [0, 1], 4: i4, 8: i8}[src]])
        if w == 1:
            for name in ("smin", "smax", "umin", "umax"):
                add(1, [1, 1], ["%%r = call i1 @llvm.%s.i1(i1 %%a, i1 %%b)" % name], vals)
            continue
        for name in ORACLE_UNARY_NAMES:
            add(w, [w], ["%%r = call %s @llvm.%s.%s(%s %%a)" % (t, name, t, t)], vals[:1])
        for name in ("abs", "ctlz", "cttz"):
            for flag in ("false", "true"):
                add(w, [w], ["%%r = call %s @llvm.%s.%s(%s %%a, i1 %s)" % (t, name, t, t, flag)], vals[:1])
        for name in ORACLE_PAIR_NAMES:
            add(w, [w, w], ["%%r = call %s @llvm.%s.%s(%s %%a, %s %%b)" % (t, name, t, t, t)], vals)
        for name in ("fshl", "fshr"):
            add(w, [w, w, w], ["%%r = call %s @llvm.%s.%s(%s %%a, %s %%b, %s %%c)" % (t, name, t, t, t, t)],
                [i4, i4, i4] if w == 4 else [i8b, i8b, list(range(0, 20))])
        for name in ("sadd", "uadd", "ssub", "usub", "smul", "umul"):
            for field, rw in ((0, w), (1, 1)):
                add(rw, [w, w], ["%%s = call { %s, i1 } @llvm.%s.with.overflow.%s(%s %%a, %s %%b)"
                                 % (t, name, t, t, t), "%%r = extractvalue { %s, i1 } %%s, %d" % (t, field)], vals)
    add(16, [16], ["%r = call i16 @llvm.bswap.i16(i16 %a)"], [[0, 1, 255, 256, 0x1234, 0x8001, 0xfffe, 0xabcd]])
    return out


def table_check(opts, workdir):
    """Runs every operation of operation_table under lli-19 on all its
    argument tuples without undefined behaviour and compares each result
    with the interpreter's (which may only say poison). Returns problems."""
    funcs = operation_table()
    decls = {}
    text = []
    for src, _, _ in funcs:
        text.append(src)
        for m in re.finditer(r"call (\{ i\d+, i1 \}|i\d+) @(llvm\.[a-z.]+\.i(\d+))\(([^)]*)\)", src):
            params = ", ".join(p.split()[0] for p in m.group(4).split(","))
            decls[m.group(2)] = "declare %s @%s(%s)" % (m.group(1), m.group(2), params)
    module = Module("\n".join(text + sorted(decls.values())) + "\n")
    problems, expected = [], []
    ir = [c_string("__f_val", "%u\n"), "declare i32 @printf(ptr, ...)"] + text + sorted(decls.values())
    main = ["define i32 @main() {", "entry:"]
    for k, (src, params, values) in enumerate(funcs):
        fn = module.by_name["t%d" % k]
        interp = Interpreter(module, fn)
        names = [n for _, _, n in fn.params]
        tuples, want = [], []
        for args in itertools.product(*values):
            t = interp.trace(dict(zip(names, args)))
            if t is not None:
                tuples.append(args)
                want.append(t[-1].split()[1])
        expected.append((src, tuples, want))
        n = len(tuples)
        for j, w in enumerate(params):
            ir.append("@v%d_%d = private constant [%d x i%d] [%s]" % (k, j, n, w, ", ".join(
                "i%d %d" % (w, a[j]) for a in tuples)))
        ret = fn.ret
        main += ["  br label %%l%d" % k, "l%d:" % k,
                 "  %%i%d = phi i32 [ 0, %%%s ], [ %%n%d, %%l%d ]" % (k, "entry" if k == 0 else "d%d" % (k - 1), k, k)]
        for j, w in enumerate(params):
            main += ["  %%p%d_%d = getelementptr [%d x i%d], ptr @v%d_%d, i32 0, i32 %%i%d" % (k, j, n, w, k, j, k),
                     "  %%a%d_%d = load i%d, ptr %%p%d_%d" % (k, j, w, k, j)]
        main += ["  %%r%d = call i%d @t%d(%s)" % (k, ret, k, ", ".join(
                     "i%d %%a%d_%d" % (w, k, j) for j, w in enumerate(params))),
                 "  %%z%d = zext i%d %%r%d to i32" % (k, ret, k),
                 "  call i32 (ptr, ...) @printf(ptr @__f_val, i32 %%z%d)" % k,
                 "  %%n%d = add i32 %%i%d, 1" % (k, k),
                 "  %%c%d = icmp ult i32 %%n%d, %d" % (k, k, n),
                 "  br i1 %%c%d, label %%l%d, label %%d%d" % (k, k, k), "d%d:" % k]
    main += ["  ret i32 0", "}"]
    ll = os.path.join(workdir, "table.ll")
    with open(ll, "w") as f:
        f.write("\n".join(ir + main) + "\n")
    res = subprocess.run([opts.lli, ll], capture_output=True, text=True, timeout=300)
    got = res.stdout.split("\n")
    at = 0
    for src, tuples, want in expected:
        for j, (args, w) in enumerate(zip(tuples, want)):
            g = got[at + j] if at + j < len(got) else "(nothing)"
            if w != "?" and w != g:
                problems.append("table: interpreter disagrees with lli-19 on %s with %s: interpreter %s, lli %s"
                                % (src.split("\n")[2].strip(), args, w, g))
                break
        at += len(tuples)
    if res.returncode != 0 or at != len(got) - 1:
        problems.append("table: lli-19 failed (status %d, %d of %d results): %s"
                        % (res.returncode, len(got) - 1, at, res.stderr.strip()[:300]))
    return problems, at


# --- The script ----------------------------------------------------------------

DECLARE = re.compile(r"\(declare-fun (\S+) \(\) (Bool|\(_ BitVec (\d+)\))\)")


class Script:
    def __init__(self, text):
        self.declared = {}
        for m in DECLARE.finditer(text):
            self.declared[m.group(1)] = 1 if m.group(2) == "Bool" else ("bv", int(m.group(3)))
        self.index = {}
        for m in re.finditer(r"^; function (\d+): (\S+)$", text, re.M):
            self.index[m.group(2)] = int(m.group(1))
        body = solve.without_get_value(text).rstrip()
        if body.endswith("(exit)"):
            body = body[:-len("(exit)")].rstrip()
        if not body.endswith("(check-sat)"):
            raise ParseError("the script does not end with (check-sat)")
        body = body[:-len("(check-sat)")]
        at = body.find("\n; goal\n")
        self.head, self.goal = (body, "") if at < 0 else (body[:at + 1], body[at + 1:])

    def pin(self, sym, value, w):
        sort = self.declared[sym]
        if sort == 1:
            return "(= %s %s)" % (sym, "true" if value else "false")
        return "(= %s (_ bv%d %d))" % (sym, value, sort[1])


# --- One module ------------------------------------------------------------------

class Checker:
    def __init__(self, opts, label, ll_path, workdir):
        self.opts, self.label, self.ll, self.workdir = opts, label, ll_path, workdir
        self.problems = []
        self.queries = 0
        self.sat = 0
        self.sampled = 0
        self.free = 0
        self.lli_runs = 0
        self.z3_wait = 600  # seconds before z3 is stopped

    def problem(self, text):
        self.problems.append("%s: %s" % (self.label, text))

    def check(self):
        text = open(self.ll, encoding="utf-8").read()
        if self.opts.pipeline:
            # The module as quelmar's own passes leave it.
            r = subprocess.run([self.opts.opt, "-passes=lower-invoke,simplifycfg", "-S", self.ll, "-o", "-"],
                               capture_output=True, text=True, check=True)
            text = r.stdout
        module = Module(text)
        smt2 = os.path.join(self.workdir, "m.smt2")
        r = subprocess.run([self.opts.quelmar, "--smt2", self.ll, "-o", smt2], capture_output=True, text=True)
        if r.returncode != 0:
            self.problem("quelmar failed (status %d): %s" % (r.returncode, (r.stdout + r.stderr).strip()))
            return
        script = Script(open(smt2, encoding="utf-8").read())
        for pos, fn in enumerate(module.functions):
            if fn.defined:
                self.function(module, script, fn, script.index.get(fn.name, pos))

    def function(self, module, script, fn, index, interp=None, what="", lli=True):
        """Checks script on fn input by input against interp (the loop-free
        Interpreter by default), whose violates() gives the answer the
        script must give; what is shown after the function's name. lli-19
        runs the function too where lli is true."""
        interp = interp or Interpreter(module, fn)
        where = fn.name + what
        inputs = []  # (name, width, value symbol, poison symbol or None, may be poison)
        for kind, name, w, may_poison in interp.inputs():
            vsym, psym = "%s@%d@%s" % (kind, index, name), "p@%d@%s" % (index, name)
            if vsym not in script.declared:
                self.problem("%s: harness error: %s is not declared" % (where, vsym))
                vsym = None
            inputs.append((name, w, vsym, psym if psym in script.declared else None, may_poison))
        names = [inp[0] for inp in inputs]
        domains = [list(range(1 << w)) + ([POISON] if may_poison else []) for _, w, _, _, may_poison in inputs]
        size = 1
        for d in domains:
            size *= len(d)
        if size <= EXHAUSTIVE:
            assignments = itertools.product(*domains)
        else:
            assignments = self.sample(domains, inputs)
            self.sampled += 1
        # Where an input may be poison but the script declares no flag for
        # it, the script says that its poison changes nothing: with the
        # input left free, the script must answer whether some value or
        # poison there gives a violation.
        cases, queries, seen, budget = [], [], set(), FREE_BUDGET
        for values in assignments:
            free = [i for i, (inp, v) in enumerate(zip(inputs, values)) if v is POISON and inp[3] is None]
            if free:
                key = tuple(FREE if i in free else v for i, v in enumerate(values))
                n = 1
                for i in free:
                    n *= len(domains[i])
                if key in seen or n > budget:
                    continue
                seen.add(key)
                budget -= n
                values = key
            pins = []
            for (name, w, vsym, psym, _), v in zip(inputs, values):
                if v is POISON:
                    pins.append(psym)
                elif v is not FREE:
                    if vsym is not None:
                        pins.append(script.pin(vsym, v, w))
                    if psym is not None:
                        pins.append("(not %s)" % psym)
            cases.append(values)
            queries.append("(push 1)\n(assert (and true %s))\n%s(check-sat)\n(pop 1)\n" % (" ".join(pins), script.goal))
        path = os.path.join(self.workdir, "queries.smt2")
        with open(path, "w") as f:
            f.write(script.head)
            f.write("".join(queries))
        # z3 and lli run while the interpreter works.
        z3 = subprocess.Popen([self.opts.z3, "-smt2", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True)
        lli = self.start_lli(module, interp, [dict(zip(names, c)) for c in cases if FREE not in c]) if lli else None
        cache = {}

        def answer(values):
            """The interpreter's answer, and the assignment that gives it."""
            if FREE not in values:
                if values not in cache:
                    cache[values] = interp.violates(dict(zip(names, values)))
                return cache[values], values
            free = [i for i, v in enumerate(values) if v is FREE]
            for fill in itertools.product(*[domains[i] for i in free]):
                full = list(values)
                for i, v in zip(free, fill):
                    full[i] = v
                if answer(tuple(full))[0]:
                    return True, tuple(full)
            return False, tuple(POISON if v is FREE else v for v in values)

        expected = [answer(c) for c in cases]
        try:
            raw = z3.communicate(timeout=self.z3_wait)[0]
        except subprocess.TimeoutExpired:
            z3.kill()
            raw = z3.communicate()[0] + " (stopped after %d s)" % self.z3_wait
        answers = raw.split()
        self.finish_lli(interp, lli)
        self.queries += len(queries)
        self.free += sum(1 for c in cases if FREE in c)
        self.sat += sum(e for e, _ in expected)
        if len(answers) != len(queries) or any(a not in ("sat", "unsat") for a in answers):
            self.problem("%s: z3 did not answer every query: %s" % (where, raw.strip()[:400]))
            return
        bad = [(c, e, g) for c, e, g in zip(cases, expected, answers) if e[0] != (g == "sat")]
        for c, (e, witness), g in bad[:self.opts.show]:
            interp.violates(dict(zip(names, witness)))
            shown = dict(zip(names, c))
            for name, v in zip(names, c):
                if v is FREE:
                    shown[name] = "free (no p@%d@%s)" % (index, name)
            why = interp.why if FREE not in c else "with %s: %s" % (show_inputs(dict(zip(names, witness))),
                                                                    interp.why)
            self.problem("%s: mismatch on %s: expected %s, got %s [%s]"
                         % (where, show_inputs(shown), "sat" if e else "unsat", g, why))
        if len(bad) > self.opts.show:
            self.problem("%s: %d more mismatches (%d of %d inputs)" % (where, len(bad) - self.opts.show,
                                                                     len(bad), len(cases)))

    def sample(self, domains, inputs):
        r = random.Random(hash_label(self.label))
        seen = set()
        for _ in range(SAMPLES * 4):
            values = []
            for d, (name, w, _, psym, may_poison) in zip(domains, inputs):
                x = r.random()
                if POISON in d and x < 0.15:
                    values.append(POISON)
                elif x < 0.45:
                    values.append(r.choice([0, 1, (1 << w) - 1, 1 << (w - 1), (1 << (w - 1)) - 1]))
                else:
                    values.append(r.randrange(1 << w))
            t = tuple(values)
            if t not in seen:
                seen.add(t)
                yield t
                if len(seen) == SAMPLES:
                    return

    def start_lli(self, module, interp, cases):
        """Starts lli-19 on a driver for some inputs whose run is defined."""
        clean = [(a, interp.trace(a)) for a in cases]
        clean = [(a, t) for a, t in clean if t is not None]
        if not clean:
            return None
        r = random.Random(hash_label(self.label) + 1)
        picked = r.sample(clean, min(LLI_RUNS, len(clean)))
        ll = os.path.join(self.workdir, "driver.ll")
        with open(ll, "w") as f:
            f.write(driver(module, interp, [a for a, _ in picked]))
        p = subprocess.Popen([self.opts.lli, ll], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        return p, picked

    def finish_lli(self, interp, started):
        if started is None:
            return
        p, picked = started
        out, err = p.communicate(timeout=120)
        self.lli_runs += len(picked)
        runs = out.split("run ")[1:]
        for j, (a, t) in enumerate(picked):
            got = runs[j].split("\n")[1:-1] if j < len(runs) else ["(nothing)"]
            if len(got) != len(t) or not all(same_line(e, g) for e, g in zip(t, got)):
                self.problem("%s: interpreter disagrees with lli-19 on %s: interpreter %s, lli %s%s"
                             % (interp.fn.name, show_inputs(a), t, got, (" " + err.strip()[:300]) if err else ""))
                return
        if p.returncode != 0 or len(runs) != len(picked):
            self.problem("lli-19 failed on the driver (status %d): %s" % (p.returncode, err[:300]))


def same_line(expected, got):
    e, g = expected.split(), got.split()
    return len(e) == len(g) and all(x == y or x == "?" for x, y in zip(e, g))


def generate(seed):
    """bench/genmodule.py --oracle --seed SEED, without a new interpreter."""
    sys.path.insert(0, os.path.dirname(GENERATOR))
    import genmodule
    args = genmodule.argument_parser().parse_args(["--oracle", "--seed", str(seed)])
    return genmodule.OracleGenerator(args).module()


def interpret(path, pins):
    """Prints, for each defined function, its answer on the given inputs."""
    module = Module(open(path, encoding="utf-8").read())
    given = {}
    for pin in pins:
        name, value = pin.split("=")
        given[name.lstrip("%")] = POISON if value == "poison" else int(value)
    used = set()
    for fn in module.functions:
        if fn.defined:
            interp = Interpreter(module, fn)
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


def cases(path):
    """Checks single instructions against the results written beside them.

    Each line of the file is an instruction defining %r from constants, a
    semicolon, and what LangRef says: a number (its bits, read as unsigned
    or signed; two for a with.overflow pair), "poison", or "ub". Prints each
    disagreement and a count."""
    bad = n = 0
    for line in open(path, encoding="utf-8"):
        if not line.strip() or line.startswith("#"):
            continue
        inst_text, want = [x.strip() for x in line.split(";")]
        decls = set()
        for m in re.finditer(r"call (\{ i\d+, i1 \}|i\d+) @(llvm\.[a-z.]+\.i\d+)\(([^)]*)\)", inst_text):
            params = ", ".join(p.split()[0] for p in split_args(m.group(3)))
            decls.add("declare %s @%s(%s)" % (m.group(1), m.group(2), params))
        module = Module("define void @case() {\nentry:\n  %s\n  ret void\n}\n%s\n"
                        % (inst_text, "\n".join(sorted(decls))))
        fn = module.by_name["case"]
        inst = fn.blocks[0][1][0]
        widths = [inst.rw[1], 1] if isinstance(inst.rw, tuple) else [inst.rw]
        try:
            got = Interpreter(module, fn).value(inst, {})
            got = "poison" if got is POISON else " ".join(str(v) for v in (got if isinstance(got, tuple) else [got]))
        except UB:
            got = "ub"
        n += 1
        expect = want
        if want not in ("poison", "ub"):
            expect = " ".join(str(int(v) & ((1 << w) - 1)) for v, w in zip(want.split(), widths))
        if got != expect:
            bad += 1
            print("case %s: LangRef %s, interpreter %s" % (inst_text, want, got))
    print("%d cases, %d disagreements" % (n, bad))
    return 1 if bad else 0


def split_args(text):
    return [a for a in text.split(",") if a.strip()]


def hash_label(label):
    return sum(ord(c) * 31 ** k for k, c in enumerate(label)) % (1 << 31)


def show_inputs(assign):
    return "{%s}" % ", ".join("%%%s=%s" % (k, "poison" if v is POISON else v) for k, v in assign.items())


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            lo, hi = part.split("-")
            seeds += range(int(lo), int(hi) + 1)
        elif part:
            seeds.append(int(part))
    return seeds


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--quelmar", default="quelmar")
    p.add_argument("--z3", default="z3")
    p.add_argument("--lli", default="lli-19")
    p.add_argument("--seeds", default="1-40", help="generator seeds, e.g. 1-40 or 3,7,9")
    p.add_argument("--module", action="append", default=[], help="check this .ll instead of generated modules")
    p.add_argument("--keep", help="write each module and script under this directory")
    p.add_argument("--show", type=int, default=3, help="mismatches printed per function")
    p.add_argument("--no-table", action="store_true", help="skip checking the interpreter's operations under lli")
    p.add_argument("--pipeline", action="store_true",
                   help="interpret the module as lower-invoke and simplifycfg leave it, not as written")
    p.add_argument("--opt", default="opt-19")
    p.add_argument("--interpret", metavar="FILE.ll",
                   help="only print the interpreter's answer for FILE.ll on the inputs NAME=VALUE|poison given")
    p.add_argument("--cases", metavar="FILE", help="only check the single instructions listed in FILE")
    p.add_argument("inputs", nargs="*", help="with --interpret: NAME=VALUE or NAME=poison (others are 0)")
    opts = p.parse_args()
    if opts.interpret:
        sys.exit(interpret(opts.interpret, opts.inputs))
    if opts.cases:
        sys.exit(cases(opts.cases))
    start = time.time()
    jobs = [(os.path.basename(m), m, None) for m in opts.module] if opts.module else \
        [("seed %d" % s, None, s) for s in parse_seeds(opts.seeds)]
    problems, lli_runs, table = [], 0, 0
    queries = sat = sampled = free = 0
    with tempfile.TemporaryDirectory() as tmp:
        if not opts.no_table:
            found, n = table_check(opts, opts.keep or tmp)
            problems += found
            table = n
        for label, path, seed in jobs:
            work = os.path.join(opts.keep or tmp, label.replace(" ", "") if opts.keep else "")
            os.makedirs(work, exist_ok=True)
            if path is None:
                path = os.path.join(work, "m.ll")
                with open(path, "w") as f:
                    f.write(generate(seed))
            c = Checker(opts, label, path, work)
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
    for line in problems:
        print(line)
    print("oracle: %d modules (%d sampled), %d queries (%d sat, %d with an unflagged input free), %d lli runs, "
          "%d operation results checked, %d problems, %.1f s"
          % (len(jobs), sampled, queries, sat, free, lli_runs, table, len(problems), time.time() - start))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
