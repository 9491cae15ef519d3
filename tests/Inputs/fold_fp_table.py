"""Checks each floating-point operation, conversion and intrinsic of --smt2
against LLVM's own constant folding, on the values that matter of half,
bfloat, float, double, x86_fp80 and fp128.

usage: fold_fp_table.py ROWS_FILE WORK_DIR [--verbose] [--only REGEX] [--types T,...]
                        [--jobs N] [--count]

Each row of ROWS_FILE (lines "ROW: <kind> [<options>] <template>") is an
instruction over the operands {x}, {y}, {z}, giving %r; a template of
several instructions separates them with "; " and its last one defines %r.
In a template, {t} is the floating-point type of the row, {s} its suffix in
intrinsic names (f64), {it} the integer type of its width; {u} and {us} a
second floating-point type (narrower for fptrunc, wider for fpext);
{absmask} the integer of every bit but the sign; {rm}
each static rounding mode in turn; {P} every fcmp predicate and {C} a table
of is.fpclass tests, whose results are packed into the bits of an i16, one
per predicate or test. The type of each operand is the type written last
before it. Options, in brackets, separated by commas:

  bits       the result keeps a NaN's bits (fneg, fabs, copysign, select,
             bitcast): it must be exactly LLVM's, NaN or not;
  free       the result is free (fast-math flags that allow any value,
             libm functions): LLVM's value must be possible, and so must
             another, and the script must list the place as an
             approximation;
  heavy      fewer operands on fp128 and x86_fp80;
  round      the operands of the rounding-mode rows;
  set=NAME   the operands of this shape of row (SETS);
  types=A/B  only these types.

"A || B" gives alternatives: the result may be that of A or that of B (and
a template with round.dynamic has the five static modes as alternatives):
each must be possible and nothing else. "ORACLE B" folds B instead of the
template where LLVM does not fold the template itself (lround as round and
fptosi); B's poison is then a free value of the template, not poison.

For every row, type and choice of operands from the type's table:

- LLVM folds the instruction on constants (opt-19 -passes=instsimplify on a
  function that returns its bits): the value or poison. A case that LLVM
  does not fold is skipped and counted;
- the poison that nnan, ninf (an operand or the result NaN or infinite) and
  uitofp's nneg (a negative operand) add, which LLVM's folder does not
  always see on constants, comes from the rules of the IR reference;
- a NaN result (outside the bits rows) may be any NaN: it must always be a
  NaN, and LLVM's NaN must be possible with either sign (on x86_fp80 with
  its integer bit set, as the x87 writes every NaN);
- minnum and maxnum of +0 and -0 may give either zero, each possible; the
  alternatives of fmuladd (fused or not) likewise.

quelmar translates one function per chunk of about 8 floating-point
operations (noundef arguments: the operands, the expected values k, a mode
per case, and the question) whose body holds the instruction once per case
and reaches a stop according to the question: "always", whose runs stop
exactly when every case's result (frozen twice, so that poison shows as two
different values) is in its allowed set, is a NaN, or is not poison, as
its mode says; "possible", whose runs stop unless every case's result
equals its k (or, for a poison case, differs between the two freezes).
With the operands pinned, z3 must answer unsat to "always" and sat to each
"possible" question, and cvc5 unsat to every "always" and sat to the first
"possible" of each few rows (that its runs are not vacuous); z3 takes the
questions of a few rows in one run, cvc5 one run per question. A chunk that
fails is asked again case by case, and z3's value of a wrong result is
shown. The script must say "approximations: none" for an exact
row and list its places for a free one, and use the logic QF_BVFP (or
QF_ABVFP) when it uses floating point. cvc5 1.0 decides formats other
than Float32 and Float64 only with --fp-exp: the script's head must ask
for it exactly where it uses such a format, and cvc5 gets it there.

Prints one line per mismatch (at most a few per row and type, then a
count) and a summary; exits 1 on any mismatch. Every solver run has a
time limit: running out of time is a mismatch, not a hang.
"""
import argparse
import concurrent.futures
import decimal
import fractions
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solve  # noqa: E402

F = fractions.Fraction


class Fmt:
    """A floating-point type: exponent bits, precision (with the leading
    bit), width, intrinsic suffix, and whether the leading bit is stored
    (x86_fp80)."""

    def __init__(self, name, ebits, prec, width, suffix):
        self.name, self.ebits, self.prec, self.width, self.suffix = name, ebits, prec, width, suffix
        self.explicit = name == "x86_fp80"
        self.sigbits = prec if self.explicit else prec - 1
        self.bias = (1 << (ebits - 1)) - 1
        self.emax_field = (1 << ebits) - 1
        self.int_bit = (1 << (prec - 1)) if self.explicit else 0
        self.quiet = 1 << (prec - 2)

    def make(self, sign, exp, sig):
        return (sign << (self.width - 1)) | (exp << self.sigbits) | sig

    def fields(self, bits):
        return (bits >> (self.width - 1), (bits >> self.sigbits) & self.emax_field,
                bits & ((1 << self.sigbits) - 1))

    def zero(self, sign):
        return self.make(sign, 0, 0)

    def inf(self, sign):
        return self.make(sign, self.emax_field, self.int_bit)

    def nan(self, sign, quiet, payload):
        return self.make(sign, self.emax_field, self.int_bit | (self.quiet if quiet else 0) | payload)

    def from_fraction(self, v):
        """v rounded to nearest, ties to even."""
        if v == 0:
            return self.zero(0)
        sign = 1 if v < 0 else 0
        a = abs(v)
        e = a.numerator.bit_length() - a.denominator.bit_length()
        if F(2) ** e > a:
            e -= 1
        emin = 1 - self.bias
        e = max(e, emin)
        scaled = a / F(2) ** (e - (self.prec - 1))
        m = scaled.numerator // scaled.denominator
        rest = scaled - m
        if rest > F(1, 2) or (rest == F(1, 2) and m % 2):
            m += 1
        if m == 1 << self.prec:
            m >>= 1
            e += 1
        if e > self.bias:
            return self.inf(sign)
        if m < 1 << (self.prec - 1):
            return self.make(sign, 0, m)
        return self.make(sign, e + self.bias, m if self.explicit else m - (1 << (self.prec - 1)))

    def classify(self, bits):
        """'nan', 'inf', 'zero' or 'finite', with the value of a finite one
        (as LLVM's APFloat reads x86_fp80: an unnormal, a pseudo-NaN and a
        pseudo-infinity are NaNs, a pseudo-denormal has its value)."""
        sign, exp, sig = self.fields(bits)
        s = -1 if sign else 1
        if exp == self.emax_field:
            if sig == self.int_bit:
                return "inf", None
            return "nan", None
        if self.explicit and exp != 0 and not sig >> (self.prec - 1):
            return "nan", None
        if exp == 0:
            if sig == 0:
                return "zero", F(0)
            return "finite", s * F(sig) * F(2) ** (1 - self.bias - (self.prec - 1))
        m = sig if self.explicit else sig | (1 << (self.prec - 1))
        return "finite", s * F(m) * F(2) ** (exp - self.bias - (self.prec - 1))

    def literal(self, bits):
        """The IR constant of these bits."""
        if self.name == "half":
            return "0xH%04X" % bits
        if self.name == "bfloat":
            return "0xR%04X" % bits
        if self.name == "x86_fp80":
            return "0xK%020X" % bits
        if self.name == "fp128":
            return "0xL%016X%016X" % (bits & ((1 << 64) - 1), bits >> 64)
        if self.name == "double":
            return "0x%016X" % bits
        # float: written as the double of the same value (a NaN's payload
        # in the double's top bits).
        sign, exp, sig = self.fields(bits)
        if exp == self.emax_field:
            return "0x%016X" % ((sign << 63) | (0x7FF << 52) | (sig << 29))
        if exp == 0 and sig == 0:
            return "0x%016X" % (sign << 63)
        return "0x%016X" % DOUBLE.from_fraction(self.classify(bits)[1])

FORMATS = [Fmt("half", 5, 11, 16, "f16"), Fmt("bfloat", 8, 8, 16, "bf16"), Fmt("float", 8, 24, 32, "f32"),
           Fmt("double", 11, 53, 64, "f64"), Fmt("x86_fp80", 15, 64, 80, "f80"),
           Fmt("fp128", 15, 113, 128, "f128")]
BY_NAME = {f.name: f for f in FORMATS}
DOUBLE = BY_NAME["double"]
HEAVY_TYPES = ("x86_fp80", "fp128")
FP_TYPE = r"(?:half|bfloat|float|double|x86_fp80|fp128)"
PREDICATES = ["false", "oeq", "ogt", "oge", "olt", "ole", "one", "ord",
              "ueq", "ugt", "uge", "ult", "ule", "une", "uno", "true"]
# The constrained comparisons take every predicate but false and true.
CONSTRAINED_PREDICATES = PREDICATES[1:-1]
# is.fpclass tests: each class (snan qnan -inf -normal -subnormal -0 +0
# +subnormal +normal +inf), then NaN, infinity and finite.
CLASS_TESTS = [1 << k for k in range(10)] + [0x3, 0x204, 0x1F8]
ROUNDING = ["tonearest", "downward", "upward", "towardzero", "tonearestaway"]
FAST_FLAGS = ("nnan", "ninf", "nsz", "arcp", "contract", "afn", "reassoc", "fast")


def fp_values(fmt):
    """The named operands of a type: (name, bits)."""
    p = fmt.prec
    top = fmt.emax_field - 1
    ones = (1 << (p - 1)) - 1
    vals = [("+0", fmt.zero(0)), ("-0", fmt.zero(1)),
            ("+minsub", fmt.make(0, 0, 1)), ("-minsub", fmt.make(1, 0, 1)),
            ("+maxsub", fmt.make(0, 0, ones)), ("-maxsub", fmt.make(1, 0, ones)),
            ("+minnorm", fmt.make(0, 1, fmt.int_bit)), ("-minnorm", fmt.make(1, 1, fmt.int_bit)),
            ("+max", fmt.make(0, top, fmt.int_bit | ones)), ("-max", fmt.make(1, top, fmt.int_bit | ones)),
            ("+inf", fmt.inf(0)), ("-inf", fmt.inf(1)),
            ("qnan", fmt.nan(0, True, 0)), ("snan", fmt.nan(0, False, 1)),
            ("-qnan:5", fmt.nan(1, True, 5))]
    for name, v in (("0.5", F(1, 2)), ("1.5", F(3, 2)), ("2.5", F(5, 2)), ("-2.5", F(-5, 2)),
                    ("-0.5", F(-1, 2)), ("0.1", F(1, 10)), ("1/3", F(1, 3)), ("1", F(1)),
                    ("-1", F(-1)), ("3", F(3)), ("2^p", F(2) ** p)):
        vals.append((name, fmt.from_fraction(v)))
    return vals


def x87_values(fmt):
    """x86_fp80 encodings that other types do not have."""
    if not fmt.explicit:
        return []
    return [("pseudo-denormal", fmt.make(0, 0, fmt.int_bit | 1)),
            ("unnormal", fmt.make(0, fmt.bias, fmt.quiet)),
            ("pseudo-inf", fmt.make(0, fmt.emax_field, 0)),
            ("pseudo-nan", fmt.make(0, fmt.emax_field, fmt.quiet))]


def edge_values(fmt, width):
    """Values near the ends of an integer of width bits: 2^(w-1) and 2^w,
    the value below each, -2^(w-1) and the value below it."""
    out = []
    for e in (width - 1, width):
        v = F(2) ** e
        if fmt.classify(fmt.from_fraction(v))[0] != "finite":
            continue
        below = v - F(2) ** (e - fmt.prec)
        out += [("2^%d" % e, fmt.from_fraction(v)), ("2^%d-ulp" % e, fmt.from_fraction(below))]
        if e == width - 1:
            beyond = -v - F(2) ** (e - fmt.prec + 1)
            out += [("-2^%d" % e, fmt.from_fraction(-v)), ("-2^%d-ulp" % e, fmt.from_fraction(beyond))]
    return out


def named(fmt, names):
    table = dict(fp_values(fmt) + x87_values(fmt))
    return [(n, table[n]) for n in names if n in table]


# The operands of each shape of row, by the names of fp_values and
# x87_values (those apply to x86_fp80 alone, and not to the bits rows), in
# the table of the suite and in the full one (--full, a few minutes).
# "-heavy" shapes are for the heavy rows on fp128 and x86_fp80; "round-"
# shapes for the rows in each rounding mode.
X87 = ["pseudo-denormal", "unnormal", "pseudo-inf", "pseudo-nan"]
SETS = {
    "binary": {"x": ["+0", "-0", "+minsub", "+max", "-inf", "snan", "-qnan:5", "1.5", "0.1", "1/3"] + X87[:2],
               "y": ["-0", "-minsub", "+max", "qnan", "1", "1/3"]},
    "binary-heavy": {"x": ["+0", "+max", "snan", "0.1", "-2.5", "unnormal"], "y": ["-0", "+inf", "qnan", "1/3"]},
    "ternary": {"x": ["+0", "+max", "qnan", "0.1", "-2.5"], "y": ["-0", "0.1", "3"], "z": ["+0", "-max", "-1", "snan"]},
    "ternary-heavy": {"x": ["+max", "0.1", "-2.5"], "y": ["0.1", "3"], "z": ["-0", "-1", "snan"]},
    "minmax": {"x": ["+0", "-0", "-minsub", "+inf", "qnan", "snan"], "y": ["-0", "+0", "qnan", "-2.5"]},
    "compare": {"x": ["+0", "-0", "-minsub", "+inf", "-inf", "qnan", "snan", "1"], "y": ["-0", "-inf", "qnan", "1"]},
    "compare-heavy": {"x": ["+0", "-0", "+inf", "qnan", "1", "unnormal"], "y": ["-0", "qnan", "1"]},
    "classify": {"x": ["+0", "-0", "+minsub", "-maxsub", "+minnorm", "-max", "+inf", "-inf", "qnan", "snan"] + X87},
    "conv-ext": {"x": ["-0", "+minsub", "-max", "+inf", "snan", "-qnan:5", "1/3"] + X87[:2]},
    "conv-fp": {"x": ["+0", "-0", "+minsub", "-max", "+inf", "qnan", "snan", "-qnan:5", "0.1", "1/3", "2^p"]
                + X87[:2]},
    "unary": {"x": ["+0", "-0", "+minsub", "-maxsub", "+minnorm", "+max", "-inf", "snan", "-qnan:5", "0.5", "1.5",
                    "2.5", "-2.5", "0.1", "2^p"] + X87},
    "unary-heavy": {"x": ["+0", "-minsub", "+max", "-inf", "snan", "2.5", "0.1", "unnormal", "pseudo-inf"]},
    "rounding": {"x": ["0.5", "1.5", "2.5", "-2.5", "-0.5", "-0", "qnan", "2^p", "-minsub", "1/3", "+max"]},
    "conv": {"x": ["+0", "-0", "+minsub", "-max", "+inf", "qnan", "snan", "0.5", "2.5", "-2.5", "-0.5", "1/3", "-1",
                   "pseudo-denormal", "unnormal"]},
    "round-binary": {"x": ["1/3", "-2.5", "+max"], "y": ["0.1", "+max"]},
    "round-ternary": {"x": ["1/3", "-2.5"], "y": ["0.1"], "z": ["0.1", "-max"]},
    "round-unary": {"x": ["0.5", "1.5", "2.5", "-2.5", "-0.5", "0.1", "+max", "-0", "qnan", "1/3"]},
}
FULL_SETS = {
    "binary": {"x": ["+0", "-0", "+minsub", "-maxsub", "+minnorm", "+max", "-max", "+inf", "-inf", "qnan", "snan",
                     "-qnan:5", "0.5", "1.5", "-2.5", "0.1", "1/3", "1", "-1", "2^p"] + X87,
               "y": ["+0", "-0", "-minsub", "+minnorm", "+max", "-inf", "qnan", "snan", "1", "-2.5", "0.1", "1/3"]},
    "binary-heavy": {"x": ["+0", "-0", "+minsub", "+max", "-inf", "qnan", "snan", "1.5", "-2.5", "0.1", "1/3"] + X87,
                     "y": ["-0", "+minnorm", "+inf", "qnan", "1", "0.1", "1/3"]},
    "ternary": {"x": ["+0", "-0", "+minsub", "+max", "+inf", "qnan", "1", "0.1", "-2.5", "1/3"],
                "y": ["-0", "+max", "0.1", "-inf", "3"], "z": ["+0", "-0", "-max", "+inf", "-1", "0.1", "snan"]},
    "ternary-heavy": {"x": ["+0", "+max", "qnan", "0.1", "-2.5"], "y": ["-0", "0.1", "3"],
                      "z": ["+0", "-max", "-1", "snan"]},
    "minmax": {"x": ["+0", "-0", "+minsub", "-maxsub", "+max", "-inf", "+inf", "qnan", "snan", "-qnan:5", "1.5",
                     "-2.5", "0.1"] + X87,
               "y": ["+0", "-0", "-minsub", "+max", "-inf", "qnan", "snan", "1", "-2.5"]},
    "compare": {"x": ["+0", "-0", "+minsub", "-minsub", "+max", "-max", "+inf", "-inf", "qnan", "snan", "-qnan:5",
                      "1", "-1", "0.1", "1/3"] + X87,
                "y": ["+0", "-0", "-minsub", "+max", "+inf", "-inf", "qnan", "snan", "1", "0.1"]},
    "compare-heavy": {"x": ["+0", "-0", "+minsub", "+max", "+inf", "-inf", "qnan", "snan", "1", "1/3"] + X87,
                      "y": ["-0", "-minsub", "+inf", "qnan", "1"]},
    "conv-fp": {"x": ["+0", "-0", "+minsub", "-minsub", "+maxsub", "+minnorm", "+max", "-max", "+inf", "-inf", "qnan",
                      "snan", "-qnan:5", "0.5", "1.5", "2.5", "0.1", "1/3", "1", "2^p"] + X87},
    "conv-ext": {"x": ["+0", "-0", "+minsub", "-minsub", "+maxsub", "+minnorm", "+max", "-max", "+inf", "-inf", "qnan",
                       "snan", "-qnan:5", "0.1", "1/3", "1"] + X87},
    "classify": {"x": ["+0", "-0", "+minsub", "-minsub", "+maxsub", "-maxsub", "+minnorm", "-minnorm", "+max", "-max",
                       "+inf", "-inf", "qnan", "snan", "-qnan:5", "1", "-2.5"] + X87},
    "unary": {"x": ["+0", "-0", "+minsub", "-minsub", "+maxsub", "-maxsub", "+minnorm", "-minnorm", "+max", "-max",
                    "+inf", "-inf", "qnan", "snan", "-qnan:5", "0.5", "1.5", "2.5", "-2.5", "-0.5", "0.1", "1/3",
                    "1", "-1", "3", "2^p"] + X87},
    "unary-heavy": {"x": ["+0", "-0", "+minsub", "+max", "-inf", "qnan", "snan", "1.5", "-2.5", "0.1", "1/3"] + X87},
    "rounding": {"x": ["+0", "-0", "+minsub", "-minsub", "+max", "-max", "+inf", "-inf", "qnan", "snan", "0.5",
                       "1.5", "2.5", "-2.5", "-0.5", "0.1", "1/3", "1", "-1", "3", "2^p"] + X87},
    "conv": {"x": ["+0", "-0", "+minsub", "-minsub", "+max", "-max", "+inf", "-inf", "qnan", "snan", "-qnan:5",
                   "0.5", "1.5", "2.5", "-2.5", "-0.5", "0.1", "1/3", "1", "-1", "3", "2^p"] + X87},
    "round-binary": {"x": ["0.1", "1/3", "-2.5", "+max", "-minsub", "1.5", "2^p"], "y": ["0.1", "-1", "+max"]},
    "round-ternary": {"x": ["0.1", "1/3", "-2.5", "+max"], "y": ["0.1", "-1", "+max"],
                      "z": ["0.1", "-minsub", "-max"]},
    "round-unary": {"x": ["0.5", "1.5", "2.5", "-2.5", "-0.5", "0.1", "1/3", "+max", "-0", "qnan"]},
}


def int_values(width):
    """Integer operands of sitofp and uitofp: the ends, and values whose
    conversion rounds (ties to even) in some type."""
    m = (1 << width) - 1
    vals = [0, 1, m, 3, 2049, 2051, 65519, 65520, (1 << 24) + 1, (1 << 24) + 3, (1 << 31) - 1, 1 << 31,
            (1 << 53) + 1, (1 << 63) - 1, 1 << 63, (1 << 64) - 1, (1 << 127) - 1, 1 << 127]
    seen, out = set(), []
    for v in vals:
        v &= m
        if v not in seen:
            seen.add(v)
            out.append((str(v if v < 1 << (width - 1) else v - (1 << width)), v))
    return out


def parse_rows(path):
    out = []
    for line in open(path, encoding="utf-8"):
        m = re.match(r"#\s*ROW:\s*(\S+)\s+(?:\[([^\]]*)\]\s+)?(.*)$", line.strip())
        if not m:
            continue
        kind, opts, rest = m.group(1), m.group(2) or "", m.group(3)
        options = {}
        for o in opts.split(","):
            o = o.strip()
            if o:
                k, _, v = o.partition("=")
                options[k] = v.split("/") if v else True
        oracle = None
        if " ORACLE " in rest:
            rest, oracle = rest.split(" ORACLE ", 1)
        alts = [a.strip() for a in rest.split("||")]
        out.append({"kind": kind, "options": options, "main": alts[0], "alts": alts[1:], "oracle": oracle})
    return out


def expand_packed(template):
    """{P} and {C}: one instruction per predicate or test, packed into an
    i16 (bit j: the j-th)."""
    if "{P}" in template:
        items = CONSTRAINED_PREDICATES if "constrained" in template else PREDICATES
        piece = lambda j: template.replace("{P}", items[j])
    elif "{C}" in template:
        items = CLASS_TESTS
        piece = lambda j: template.replace("{C}", str(items[j]))
    else:
        return template, None
    lines = []
    for j in range(len(items)):
        lines += ["%%p%d = %s" % (j, piece(j)), "%%q%d = zext i1 %%p%d to i16" % (j, j)]
        if j:
            lines += ["%%h%d = shl i16 %%q%d, %d" % (j, j, j),
                      "%%o%d = or i16 %s, %%h%d" % (j, "%q0" if j == 1 else "%%o%d" % (j - 1), j)]
    lines[-1] = lines[-1].replace("%%o%d =" % (len(items) - 1), "%r =")
    return "; ".join(lines), items


def instantiate(template, fmt, other=None, rm=None):
    text = template.replace("{it}", "i%d" % fmt.width).replace("{t}", fmt.name).replace("{s}", fmt.suffix)
    text = text.replace("{absmask}", str((1 << (fmt.width - 1)) - 1))
    if other is not None:
        text = text.replace("{u}", other.name).replace("{us}", other.suffix)
    if rm is not None:
        text = text.replace("{rm}", rm)
    return text


def instructions(text):
    """The instructions of a template, the last one defining %r."""
    parts = [p.strip() for p in text.split("; ")]
    if not parts[-1].startswith("%r ="):
        parts[-1] = "%r = " + parts[-1]
    return parts


def operand_types(text):
    """The type of each of {x} {y} {z}: the type written last before it."""
    types = {}
    last = None
    for m in re.finditer(r"\{[xyz]\}|\b(" + FP_TYPE + r"|i\d+)\b", text):
        if m.group(0).startswith("{"):
            types.setdefault(m.group(0)[1], last)
        else:
            last = m.group(1)
    return types


def result_type(line):
    body = line.split("=", 1)[1].strip()
    op = body.split()[0]
    if op in ("fcmp", "icmp"):
        return "i1"
    if op == "call":
        m = re.match(r"call (?:(?:%s)\s+)*(\S+) @" % "|".join(FAST_FLAGS), body)
        return m.group(1)
    if " to " in body:
        return body.rsplit(" to ", 1)[1].split()[0]
    if op == "select":
        return body.split(",")[1].split()[0]
    m = re.search(r"\b(" + FP_TYPE + r"|i\d+)\b", body)
    return m.group(1)


def width_of(ty):
    return BY_NAME[ty].width if ty in BY_NAME else int(ty[1:])


def flags_of(line):
    body = line.split("=", 1)[1].split()
    flags = set()
    for w in body[1:]:
        if w in FAST_FLAGS or w == "nneg":
            flags.add(w)
        else:
            break
    if "fast" in flags:
        flags |= {"nnan", "ninf"}
    return flags


def rename(text, suffix):
    """The template's own values (%name) as %t.name<suffix>, apart from the
    module's; operands stay."""
    return re.sub(r"%([A-Za-z_][\w.]*)", lambda m: "%%t.%s%s" % (m.group(1), suffix), text)


def declarations(texts):
    decls = {}
    for t in texts:
        for m in re.finditer(r"call (?:(?:%s)\s+)*(\S+) @([\w.]+)\(([^)]*)\)" % "|".join(FAST_FLAGS), t):
            ret, name, args = m.groups()
            if name.startswith("verif_"):
                continue
            argtypes = ", ".join(a.strip().split(" ")[0] for a in args.split(","))
            decls[name] = "declare %s @%s(%s)" % (ret, name, argtypes)
    return sorted(decls.values())


def strict(lines):
    """Constrained calls, and the functions that hold them, are strictfp."""
    return [l + " #0" if "experimental.constrained" in l and " call " in l else l for l in lines]


class Case:
    pass


def make_cases(row, fmt, other, rm, ops):
    """The cases of a row on one type: every choice of operands."""
    main = instantiate(row["main"], fmt, other, rm)
    main, packed = expand_packed(main)
    types = operand_types(main)
    lists = []
    for v in "xyz":
        if v in types:
            lists.append((v, ops[v]))
    combos = [[]]
    for v, vals in lists:
        combos = [c + [(v, n, b)] for c in combos for n, b in vals]
    alts = [expand_packed(instantiate(a, fmt, other, rm))[0] for a in row["alts"]]
    if "round.dynamic" in main and not alts:
        alts = [main.replace("round.dynamic", "round." + mode) for mode in ROUNDING]
    oracle = expand_packed(instantiate(row["oracle"], fmt, other, rm))[0] if row["oracle"] else None
    rtype = result_type(instructions(main)[-1])
    cases = []
    for combo in combos:
        c = Case()
        c.row, c.fmt, c.other, c.rm = row, fmt, other, rm
        c.main, c.alts, c.oracle, c.packed = main, alts, oracle, packed
        c.types = types
        c.rtype = rtype
        c.operands = combo
        cases.append(c)
    return cases


def shape_of(row, fmt, main, types):
    """The operand set of a row on fmt: its set= option, or by its operands
    and options."""
    heavy = "-heavy" if row["options"].get("heavy") and fmt.name in HEAVY_TYPES else ""
    if row["options"].get("set"):
        name = row["options"]["set"][0]
        return name + heavy if name + heavy in SETS else name
    arity = "ternary" if "z" in types else "binary" if "y" in types else "unary"
    if row["options"].get("round"):
        return "round-" + arity
    if arity != "unary":
        return arity + heavy
    rtype = result_type(instructions(main)[-1])
    if re.fullmatch(r"i\d+", rtype) and rtype != "i1" and not row["options"].get("bits"):
        return "conv"
    return "unary" + heavy


def operand_sets(row, fmt, main, types, full):
    """The operands of each placeholder of a row on fmt."""
    out = {}
    if types.get("x") and types["x"] not in BY_NAME:
        out = {"x": int_values(width_of(types["x"]))}
    elif types.get("x"):
        shape = shape_of(row, fmt, main, types)
        table = (FULL_SETS if full else SETS)[shape]
        for v in types:
            names = table[v]
            if row["options"].get("bits"):
                names = [n for n in names if n not in X87]
            out[v] = named(fmt, names)
        rtype = result_type(instructions(main)[-1])
        if shape == "conv":
            out["x"] += edge_values(fmt, width_of(rtype))
    # Each bit pattern once.
    for v, vals in out.items():
        seen, uniq = set(), []
        for n, b in vals:
            if b not in seen:
                seen.add(b)
                uniq.append((n, b))
        out[v] = uniq
    return out


def fold_function(name, text, case_operands, types):
    """A function that returns the bits of the template's %r."""
    lines = []
    env = {}
    for v, n, b in case_operands:
        ty = types[v]
        if ty in BY_NAME:
            lines.append("  %%op.%s = bitcast i%d %d to %s" % (v, BY_NAME[ty].width, signed(b, BY_NAME[ty].width), ty))
            env[v] = "%op." + v
        else:
            env[v] = str(signed(b, width_of(ty)))
    insts = instructions(text)
    for inst in insts:
        for v, s in env.items():
            inst = inst.replace("{%s}" % v, s)
        lines.append("  " + inst)
    rtype = result_type(insts[-1])
    w = width_of(rtype)
    if rtype in BY_NAME:
        lines.append("  %%bits = bitcast %s %%r to i%d" % (rtype, w))
        lines.append("  ret i%d %%bits" % w)
    else:
        lines.append("  ret %s %%r" % rtype)
    attr = " #0" if "experimental.constrained" in text else ""
    return ["define i%d @%s()%s {" % (w, name, attr)] + strict(lines) + ["}"]


def signed(v, w):
    return v - (1 << w) if v >> (w - 1) else v


def fold_all(cases, work):
    """LLVM's value of every template of every case: the bits, "poison", or
    None where it does not fold."""
    mod, texts, jobs = [], [], []
    for n, c in enumerate(cases):
        for j, text in enumerate([c.main] + c.alts + ([c.oracle] if c.oracle else [])):
            name = "c%d_%d" % (n, j)
            mod += fold_function(name, text, c.operands, c.types)
            texts.append(text)
            jobs.append((n, j))
    mod += declarations(texts) + ["attributes #0 = { strictfp }"]
    path = os.path.join(work, "fold.ll")
    with open(path, "w") as f:
        f.write("\n".join(mod) + "\n")
    folded = subprocess.run(["opt-19", "-passes=instsimplify", "-S", path],
                            capture_output=True, text=True, check=True).stdout
    results = {}
    current = None
    for line in folded.splitlines():
        m = re.match(r"define i(\d+) @c(\d+)_(\d+)\(", line)
        if m:
            current, width = (int(m.group(2)), int(m.group(3))), int(m.group(1))
            continue
        m = re.match(r"\s*ret i\d+ (\S+)$", line)
        if m and current is not None:
            v = m.group(1)
            # A constant is LLVM's value, whatever else is left (a libm
            # call whose result is not used).
            if v != "undef" and not v.startswith("%"):
                results[current] = "poison" if v == "poison" else (
                    1 if v == "true" else 0 if v == "false" else int(v) & ((1 << width) - 1))
            current = None
    for n, c in enumerate(cases):
        count = 1 + len(c.alts) + (1 if c.oracle else 0)
        vals = [results.get((n, j)) for j in range(count)]
        c.folded_main = vals[0]
        c.folded_alts = vals[1:1 + len(c.alts)]
        c.folded_oracle = vals[-1] if c.oracle else None


def is_fp(ty):
    return ty in BY_NAME


def classify_result(c, bits):
    if bits == "poison" or not is_fp(c.rtype):
        return None
    return BY_NAME[c.rtype].classify(bits)[0]


def expect(c):
    """What the script must give: ("value", [allowed...]), ("nan", bits),
    ("free", [two values]), ("poison",), or None to skip."""
    opts = c.row["options"]
    rw = width_of(c.rtype)
    if c.oracle and c.folded_main is None:
        if c.folded_oracle is None:
            return None
        if c.folded_oracle == "poison":
            return ("free", [0, (1 << rw) - 1])
        allowed = [c.folded_oracle]
    elif c.alts:
        if any(v is None for v in c.folded_alts):
            return None
        allowed = list(dict.fromkeys(([c.folded_main] if c.folded_main is not None else []) + c.folded_alts))
    else:
        if c.folded_main is None:
            return None
        allowed = [c.folded_main]
    flags = flags_of(instructions(c.main)[-1])
    poison = "poison" in allowed
    for v, n, b in c.operands:
        ty = c.types[v]
        if is_fp(ty):
            cls = BY_NAME[ty].classify(b)[0]
            poison |= "nnan" in flags and cls == "nan"
            poison |= "ninf" in flags and cls == "inf"
        elif "nneg" in flags:
            poison |= b >> (width_of(ty) - 1) == 1
    for v in allowed:
        cls = classify_result(c, v)
        poison |= "nnan" in flags and cls == "nan"
        poison |= "ninf" in flags and cls == "inf"
    if poison:
        return ("poison",)
    if opts.get("free"):
        return ("free", [allowed[0], allowed[0] ^ 1])
    if is_fp(c.rtype) and not opts.get("bits") and classify_result(c, allowed[0]) == "nan":
        return ("nan", allowed[0])
    if c.row["kind"] in ("minnum", "maxnum") and is_fp(c.rtype):
        fmt = BY_NAME[c.rtype]
        zeros = {fmt.zero(0), fmt.zero(1)}
        if {b for _, _, b in c.operands} == zeros:
            allowed = [fmt.zero(0), fmt.zero(1)]
    return ("value", allowed)


# Slot modes (see the module's body).
INACTIVE, IN_SET, NAN, NOT_POISON, POISON = 0, 1, 2, 3, 4


def nan_test(fmt, v, s):
    """Instructions setting %nan<s> to whether the i<w> value v is a NaN
    (as APFloat reads it)."""
    w = fmt.width
    e_mask = fmt.emax_field << fmt.sigbits
    sig_mask = (1 << fmt.sigbits) - 1
    lines = ["%%ne%s = and i%d %s, %d" % (s, w, v, e_mask),
             "%%nea%s = icmp eq i%d %%ne%s, %d" % (s, w, s, e_mask),
             "%%ns%s = and i%d %s, %d" % (s, w, v, sig_mask)]
    if fmt.explicit:
        lines += ["%%nsi%s = icmp ne i%d %%ns%s, %d" % (s, w, s, fmt.int_bit),
                  "%%n1%s = and i1 %%nea%s, %%nsi%s" % (s, s, s),
                  "%%nez%s = icmp eq i%d %%ne%s, 0" % (s, w, s),
                  "%%nen%s = or i1 %%nea%s, %%nez%s" % (s, s, s),
                  "%%nib%s = and i%d %s, %d" % (s, w, v, fmt.int_bit),
                  "%%ni0%s = icmp eq i%d %%nib%s, 0" % (s, w, s),
                  "%%nun%s = xor i1 %%nen%s, true" % (s, s),
                  "%%n2%s = and i1 %%nun%s, %%ni0%s" % (s, s, s),
                  "%%nan%s = or i1 %%n1%s, %%n2%s" % (s, s, s)]
    else:
        lines += ["%%nsn%s = icmp ne i%d %%ns%s, 0" % (s, w, s),
                  "%%nan%s = and i1 %%nea%s, %%nsn%s" % (s, s, s)]
    return lines


def chunk_module(cases, nk):
    """The function of a chunk: per case i, operands, k0..k<nk-1> and a
    mode; one question for all (false: always, true: possible)."""
    args, body = [], []
    for i, c in enumerate(cases):
        rt = c.rtype
        w = width_of(rt)
        it = "i%d" % w
        s = "_%d" % i
        for v in sorted(c.types):
            args.append("%s noundef %%%s%s" % (c.types[v], v, s))
        for k in range(nk):
            args.append("%s noundef %%k%d%s" % (it, k, s))
        args.append("i8 noundef %%mode%s" % s)
        for inst in instructions(c.main):
            inst = rename(inst, s)
            for v in c.types:
                inst = inst.replace("{%s}" % v, "%%%s%s" % (v, s))
            body.append("  " + inst)
        if is_fp(rt):
            body.append("  %%rb%s = bitcast %s %%t.r%s to %s" % (s, rt, s, it))
        else:
            body.append("  %%rb%s = or %s %%t.r%s, 0" % (s, it, s) if w > 1 else "  %%rb%s = and i1 %%t.r%s, true" % (s, s))
        body += ["  %%f%s = freeze %s %%rb%s" % (s, it, s), "  %%g%s = freeze %s %%rb%s" % (s, it, s),
                 "  %%same%s = icmp eq %s %%f%s, %%g%s" % (s, it, s, s)]
        for k in range(nk):
            body.append("  %%e%d%s = icmp eq %s %%f%s, %%k%d%s" % (k, s, it, s, k, s))
        body.append("  %%in0%s = or i1 %%e0%s, false" % (s, s))
        for k in range(1, nk):
            body.append("  %%in%d%s = or i1 %%in%d%s, %%e%d%s" % (k, s, k - 1, s, k, s))
        if is_fp(rt):
            body += ["  " + l for l in nan_test(BY_NAME[rt], "%%f%s" % s, s)]
        else:
            body.append("  %%nan%s = or i1 false, false" % s)
        body += [
            "  %%m1%s = icmp eq i8 %%mode%s, %d" % (s, s, IN_SET),
            "  %%m2%s = icmp eq i8 %%mode%s, %d" % (s, s, NAN),
            "  %%m3%s = icmp eq i8 %%mode%s, %d" % (s, s, NOT_POISON),
            "  %%m4%s = icmp eq i8 %%mode%s, %d" % (s, s, POISON),
            "  %%m0%s = icmp eq i8 %%mode%s, %d" % (s, s, INACTIVE),
            "  %%sin%s = and i1 %%same%s, %%in%d%s" % (s, s, nk - 1, s),
            "  %%snan%s = and i1 %%same%s, %%nan%s" % (s, s, s),
            "  %%a3%s = select i1 %%m3%s, i1 %%same%s, i1 true" % (s, s, s),
            "  %%a2%s = select i1 %%m2%s, i1 %%snan%s, i1 %%a3%s" % (s, s, s, s),
            "  %%c%s = select i1 %%m1%s, i1 %%sin%s, i1 %%a2%s" % (s, s, s, s),
            "  %%se%s = and i1 %%same%s, %%e0%s" % (s, s, s),
            "  %%diff%s = xor i1 %%same%s, true" % (s, s),
            "  %%d0%s = select i1 %%m0%s, i1 true, i1 %%se%s" % (s, s, s),
            "  %%d%s = select i1 %%m4%s, i1 %%diff%s, i1 %%d0%s" % (s, s, s, s)]
        if i:
            body += ["  %%C%s = and i1 %%C_%d, %%c%s" % (s, i - 1, s), "  %%D%s = and i1 %%D_%d, %%d%s" % (s, i - 1, s)]
        else:
            body += ["  %%C%s = and i1 %%c%s, true" % (s, s), "  %%D%s = and i1 %%d%s, true" % (s, s)]
    last = "_%d" % (len(cases) - 1)
    body += ["  %%notD = xor i1 %%D%s, true" % last,
             "  %%stop = select i1 %%possible, i1 %%notD, i1 %%C%s" % last,
             "  br i1 %stop, label %stopped, label %done",
             "stopped:", "  call void (...) @verif_stop()", "  ret void",
             "done:", "  ret void", "}"]
    strictfp = any("experimental.constrained" in c.main for c in cases)
    head = ["define void @f(%s, i1 noundef %%possible)%s {" % (", ".join(args), " #0" if strictfp else ""),
            "entry:", "  call void (...) @verif_warn()"]
    decls = declarations([c.main for c in cases])
    return "\n".join(head + strict(body) + ["declare void @verif_warn(...)", "declare void @verif_stop(...)"] + decls
                     + (["attributes #0 = { strictfp }"] if strictfp else [])) + "\n"


def bv(v, w):
    if w == 1:
        return "true" if v else "false"
    return "(_ bv%d %d)" % (v, w)


class Query:
    def __init__(self, possible, modes, ks, want, what):
        self.possible, self.modes, self.ks, self.want, self.what = possible, modes, ks, want, what


def queries_for(cases, exps, nk):
    """The questions of a chunk: always, then each possible target."""
    modes, ks = [], []
    for c, e in zip(cases, exps):
        if e[0] == "value":
            modes.append(IN_SET)
            ks.append((e[1] * nk)[:nk])
        elif e[0] == "nan":
            modes.append(NAN)
            ks.append([e[1]] * nk)
        elif e[0] == "free":
            # A call of a function outside may end the run, whatever its
            # value: only the intrinsics' results are never poison.
            modes.append(INACTIVE if external(c) else NOT_POISON)
            ks.append([e[1][0]] * nk)
        else:
            modes.append(POISON)
            ks.append([0] * nk)
    qs = [Query(False, modes, ks, "unsat", "always")]
    rounds = max(len(targets(c, e)) for c, e in zip(cases, exps))
    for j in range(rounds):
        pm, pk = [], []
        for c, e in zip(cases, exps):
            t = targets(c, e)
            if j < len(t):
                mode, k = t[j]
                pm.append(mode)
                pk.append([k] * nk)
            else:
                pm.append(INACTIVE)
                pk.append([0] * nk)
        qs.append(Query(True, pm, pk, "sat", "possible#%d" % j))
    return qs


def external(c):
    """Whether the template calls a function that is not an intrinsic."""
    return re.search(r"call [^@]*@(?!llvm\.)", c.main) is not None


def targets(c, e):
    """The (mode, k) of each possible question of a case."""
    if e[0] == "value":
        return [(IN_SET, v) for v in e[1]]
    if e[0] == "nan":
        fmt = BY_NAME[c.rtype]
        sign = 1 << (fmt.width - 1)
        # An x86_fp80 NaN has its integer bit set; LLVM's folder leaves it
        # clear where it kept the fraction of an unnormal or pseudo-NaN
        # operand, an encoding the x87 itself never gives.
        k = e[1] | fmt.int_bit
        return [(NAN, k), (NAN, k ^ sign)]
    if e[0] == "free":
        return [(NOT_POISON, v) for v in e[1]]
    return [(POISON, 0)]


def pins(script_decls, cases, q, nk):
    out = ["(assert %s)" % ("(= a@0@possible %s)" % ("true" if q.possible else "false"))]
    for i, c in enumerate(cases):
        rw = width_of(c.rtype)
        for v, n, b in c.operands:
            name = "a@0@%s_%d" % (v, i)
            sort = script_decls.get(name)
            if sort is None or "BitVec" not in sort:
                raise RuntimeError("argument %s is declared %s" % (name, sort))
            out.append("(assert (= %s %s))" % (name, bv(b, width_of(c.types[v]))))
        for k in range(nk):
            out.append("(assert (= a@0@k%d_%d %s))" % (k, i, bv(q.ks[i][k], rw)))
        out.append("(assert (= a@0@mode_%d %s))" % (i, bv(q.modes[i], 8)))
    return "\n".join(out) + "\n"


SOLVER_MS = 30000


def other_formats(script):
    """Whether the script uses floating-point formats other than Float32 and
    Float64, which cvc5 1.0 decides only with --fp-exp."""
    sorts = set(re.findall(r"\(_ (?:FloatingPoint|to_fp|to_fp_unsigned|\+zero|-zero|\+oo|-oo|NaN) (\d+) (\d+)\)",
                           script))
    return bool(sorts - {("8", "24"), ("11", "53")}) or re.search(r"\bFloat(16|128)\b", script) is not None


def asks_fp_exp(script):
    """Whether the script's head asks for cvc5's --fp-exp."""
    head = "".join(l + "\n" for l in script.split("\n") if l.startswith((";", "(set-logic")))
    return "only with --fp-exp" in head


def solver_command(name, script):
    if name == "z3":
        return ["z3", "-in", "-smt2", "-t:%d" % SOLVER_MS]
    return ["cvc5", "--lang=smt2", "--tlimit-per=%d" % SOLVER_MS] + (["--fp-exp"] if asks_fp_exp(script) else [])


def run_solver(name, items):
    """The answers of a solver to each question (a script and its pins): z3
    in one run with (reset) between, cvc5 in one run for each (cvc5 1.0
    slows down with every (reset)). A solver run out of time answers
    "timeout"; a note says what went wrong, if anything."""
    if name == "cvc5" and len(items) > 1:
        answers, notes = [], []
        for item in items:
            a, note = run_solver(name, [item])
            answers += a
            notes += [note] if note else []
        return answers, notes[0] if notes else None
    text = "".join(script + block + "(check-sat)\n(reset)\n" for script, block in items)
    try:
        r = subprocess.run(solver_command(name, items[0][0]), input=text, capture_output=True, text=True,
                           timeout=len(items) * SOLVER_MS / 1000 * 2 + 60)
    except subprocess.TimeoutExpired:
        return ["timeout"] * len(items), "%s ran out of time" % name
    answers = r.stdout.split("\n")
    good = [a for a in answers if a in ("sat", "unsat", "unknown")]
    bad = [a for a in answers if a and a not in ("sat", "unsat", "unknown")]
    note = None
    if bad or r.stderr.strip() or len(good) != len(items):
        note = "%s: %s" % (name, (" ".join(bad) + " " + r.stderr.strip())[:300])
    good += ["no answer"] * (len(items) - len(good))
    return good[:len(items)], note


def z3_value(script, block, symbol):
    """z3's value of a symbol in a model of the question, or None."""
    if not re.search(r"\(de(?:clare|fine)-fun %s " % re.escape(symbol), script):
        return None
    r = subprocess.run(["z3", "-in", "-smt2", "-t:%d" % SOLVER_MS],
                       input=script + block + "(check-sat)\n(get-value (%s))\n" % symbol,
                       capture_output=True, text=True, timeout=SOLVER_MS / 1000 * 2 + 30)
    m = re.search(r"\(\(\S+ (#x[0-9a-fA-F]+|#b[01]+|true|false)\)\)", r.stdout)
    if not m:
        return None
    v = m.group(1)
    return int(v[2:], 16) if v.startswith("#x") else int(v[2:], 2) if v.startswith("#b") else int(v == "true")


def describe_value(c, v):
    if v == "poison":
        return "poison"
    if is_fp(c.rtype):
        fmt = BY_NAME[c.rtype]
        cls, val = fmt.classify(v)
        return "%s (%s%s)" % (fmt.literal(v), cls, "" if val is None else " " + decimal_text(val))
    if c.packed:
        return "0x%04X (%s)" % (v, " ".join(p for j, p in enumerate(map(str, c.packed)) if v >> j & 1) or "none")
    return str(signed(v, width_of(c.rtype)) if width_of(c.rtype) > 1 else v)


def decimal_text(v):
    """v to 9 significant digits."""
    context = decimal.Context(prec=9)
    return str(context.divide(decimal.Decimal(v.numerator), decimal.Decimal(v.denominator)))


def describe_case(c):
    ops = []
    for v, n, b in c.operands:
        ty = c.types[v]
        ops.append("%s=%s %s" % (v, n, BY_NAME[ty].literal(b) if ty in BY_NAME else str(signed(b, width_of(ty)))))
    text = c.main if not c.packed else c.main.split("; ")[0].replace("%p0 = ", "")
    return "%s [%s]" % (text, ", ".join(ops))


def describe_expect(c, e):
    if e[0] == "value":
        return "LLVM folds to %s" % " or ".join(describe_value(c, v) for v in e[1])
    if e[0] == "nan":
        return "a NaN (LLVM folds to %s)" % describe_value(c, e[1])
    if e[0] == "free":
        return "a free value, not poison"
    return "poison"


MAX_LINES = 4


# Floating-point operations per function for each solver: both solvers
# slow down faster than a chunk grows beyond about 8, and a smaller one
# costs more runs (of quelmar and of the solver).
CHUNKS = {"z3": 8, "cvc5": 8}


def weight(c):
    """The floating-point operations of a case (16 in a packed comparison)."""
    return max(1, sum(1 for i in instructions(c.main) if re.search(r"\b" + FP_TYPE + r"\b", i)))


def chunks_of(live, solver):
    """The live cases cut into chunks of at most CHUNKS[solver] operations
    (a heavier case alone)."""
    out, part, load = [], [], 0
    for item in live:
        w = weight(item[0])
        if part and load + w > CHUNKS[solver]:
            out.append(part)
            part, load = [], 0
        part.append(item)
        load += w
    if part:
        out.append(part)
    return out


def uses_fp(script):
    return re.search(r"\(_ (?:FloatingPoint|to_fp|to_fp_unsigned|fp\.to_ubv|fp\.to_sbv) \d+|\(fp\.|\bFloat(?:16|32|64|128)\b",
                     script) is not None


def translate(work, name, pc, pe):
    """The script of a chunk (without its check-sat), the sorts it declares,
    and nk; or an error."""
    nk = max(len(e[1]) if e[0] == "value" else 1 for e in pe)
    base = os.path.join(work, name)
    with open(base + ".ll", "w") as f:
        f.write(chunk_module(pc, nk))
    r = subprocess.run(["quelmar", "--smt2", base + ".ll", "-o", base + ".smt2"], capture_output=True, text=True)
    if r.returncode != 0:
        return None, None, nk, r.stderr.strip()[:300]
    script = solve.without_get_value(open(base + ".smt2", encoding="utf-8").read()).replace("(check-sat)\n", "")
    decls = dict(re.findall(r"\(declare-fun (\S+) \(\) (\S+|\(_ \w+ \d+(?: \d+)?\))\)", script))
    return script, decls, nk, None


def check_batch(work, index, groups):
    """Translates and solves the cases of a few rows and types whose scripts
    must all be exact, or all list their places. Returns, per group key,
    [checked, skipped, mismatches] and the lines to print, and the seconds
    it took."""
    started = time.time()
    counts, lines, live = {}, [], []
    bad = {}  # key -> set of checks of the scripts that failed
    for key, cases in groups:
        exps = [expect(c) for c in cases]
        counts[key] = [0, 0, 0]
        for c, e in zip(cases, exps):
            c.key = key
            if e is None:
                counts[key][1] += 1
            else:
                counts[key][0] += 1
                live.append((c, e))
    if not live:
        return counts, lines, time.time() - started
    listed_wanted = listed(live[0][0])

    def mismatch(key, line):
        counts[key][2] += 1
        if counts[key][2] <= MAX_LINES:
            lines.append(line)

    scripts = {}
    for solver in CHUNKS:
        chunks, items = [], []
        for part in chunks_of(live, solver):
            pc, pe = [c for c, _ in part], [e for _, e in part]
            name = (pc[0].key, id(pc[0]), len(pc))
            if name not in scripts:
                scripts[name] = translate(work, "b%d_%d" % (index, len(scripts)), pc, pe)
            script, decls, nk, error = scripts[name]
            if error:
                for c in pc:
                    mismatch(c.key, "translation failed: %s: %s" % (c.key, error))
                continue
            keys = {c.key for c in pc}
            logic = re.search(r"\(set-logic (\S+)\)", script)
            for failed, what in ((("; approximations: none" not in script) != listed_wanted, "approximations"),
                                 (uses_fp(script) and (not logic or logic.group(1) not in ("QF_BVFP", "QF_ABVFP")),
                                  "logic"),
                                 (other_formats(script) != asks_fp_exp(script), "head")):
                if failed:
                    for k in keys:
                        bad.setdefault(k, set()).add(what)
            qs = queries_for(pc, pe, nk)
            if solver == "cvc5":
                # cvc5 is asked whether the script reads alike to it: the
                # question "always" of every chunk, and whether the first
                # chunk's values are possible (its runs are not vacuous);
                # z3, every question.
                qs = qs[:2] if not chunks else qs[:1]
            chunks.append((pc, pe, script, decls, nk, qs))
            items += [(script, pins(decls, pc, q, nk)) for q in qs]
        if not items:
            continue
        answers, note = run_solver(solver, items)
        if note:
            lines.append("solver trouble on %s: %s" % (", ".join(k for k, _ in groups), note))
            counts[groups[0][0]][2] += 1
        for pc, pe, script, decls, nk, qs in chunks:
            got_all, answers = answers[:len(qs)], answers[len(qs):]
            # Case by case, each question that failed.
            for q in [q for q, a in zip(qs, got_all) if a != q.want]:
                for i in range(len(pc)):
                    if q.modes[i] == INACTIVE:
                        continue
                    modes = [m if j == i else INACTIVE for j, m in enumerate(q.modes)]
                    block = pins(decls, pc, Query(q.possible, modes, q.ks, q.want, q.what), nk)
                    got, _ = run_solver(solver, [(script, block)])
                    if got[0] == q.want:
                        continue
                    shown = ""
                    if got[0] == "sat" and not q.possible:
                        v = z3_value(script, block, "v@0@f_%d" % i)
                        if v is not None:
                            shown = "; z3's run gives %s" % describe_value(pc[i], v)
                    mismatch(pc[i].key, "mismatch (%s): %s: expected %s; %s: %s to '%s'%s" % (
                        solver, describe_case(pc[i]), describe_expect(pc[i], pe[i]),
                        solver, got[0], question(pc[i], pe[i], q, i), shown))
    for key, what in bad.items():
        for w in sorted(what):
            counts[key][2] += 1
            lines.append({
                "approximations": "approximations: %s: the script %s" % (
                    key, "should list the place" if listed_wanted else "should say 'approximations: none'"),
                "logic": "logic: %s: the script uses floating point without QF_BVFP or QF_ABVFP" % key,
                "head": "head: %s: the script's head asks for cvc5's --fp-exp where its formats do not need it, or "
                        "not where they do" % key,
            }[w])
    for key, (_, _, m) in counts.items():
        if m > MAX_LINES:
            lines.append("... %s: %d mismatches in all" % (key, m))
    return counts, lines, time.time() - started


def listed(c):
    """Whether the script of a case must list its place (its result is free,
    or its rounding mode)."""
    return bool(c.row["options"].get("free")) or "round.dynamic" in c.main


def batches(groups, size=48):
    """Consecutive groups, a few small ones together, each batch all exact or
    all listed."""
    out, part, n = [], [], 0
    for key, cases in groups:
        flag = listed(cases[0])
        if part and (n + len(cases) > size or listed(part[0][1][0]) != flag):
            out.append(part)
            part, n = [], 0
        part.append((key, cases))
        n += len(cases)
    if part:
        out.append(part)
    return out


def question(c, e, q, i):
    if not q.possible:
        return {"value": "is it always that value?", "nan": "is it always a NaN?",
                "free": "is it never poison?", "poison": "-"}[e[0]]
    if q.modes[i] == POISON:
        return "can it be poison?"
    return "can it be %s?" % describe_value(c, q.ks[i][0])


def groups_of(rows, only, only_types=None, full=False):
    """(key, cases) for every row and type (and second type, rounding mode)."""
    out = []
    for row in rows:
        if only and not re.search(only, row["kind"]):
            continue
        types = row["options"].get("types")
        for fmt in FORMATS:
            if types and fmt.name not in types or only_types and fmt.name not in only_types:
                continue
            if "{t}" not in row["main"] and not types:
                continue
            others = [None]
            if "{u}" in row["main"]:
                if row["main"].startswith("fptrunc") or "fptrunc" in row["main"]:
                    others = [o for o in FORMATS if o.width < fmt.width]
                else:
                    others = [o for o in FORMATS if o.width > fmt.width]
            modes = ROUNDING if "{rm}" in row["main"] else [None]
            for other in others:
                for rm in modes:
                    main = expand_packed(instantiate(row["main"], fmt, other, rm))[0]
                    ops = operand_sets(row, fmt, main, operand_types(main), full)
                    cases = make_cases(row, fmt, other, rm, ops)
                    key = "%s %s%s%s" % (row["kind"], fmt.name, "" if other is None else " to " + other.name,
                                         "" if rm is None else " " + rm)
                    out.append((key, cases))
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("rows")
    p.add_argument("work")
    p.add_argument("--verbose", action="store_true")
    p.add_argument("--only", help="only the rows whose kind matches this regular expression")
    p.add_argument("--types", help="only these types, separated by commas")
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--count", action="store_true", help="only count the cases of each row and type")
    p.add_argument("--full", action="store_true", help="the larger tables of operands")
    args = p.parse_args()
    os.makedirs(args.work, exist_ok=True)
    groups = groups_of(parse_rows(args.rows), args.only, args.types.split(",") if args.types else None, args.full)
    if args.count:
        for key, cases in groups:
            print("%6d %s" % (len(cases), key))
        print("%d cases" % sum(len(c) for _, c in groups))
        return
    fold_all([c for _, cases in groups for c in cases], args.work)
    checked = skipped = mismatches = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        work = batches(groups)
        futures = [pool.submit(check_batch, args.work, i, part) for i, part in enumerate(work)]
        for part, f in zip(work, futures):
            counts, lines, seconds = f.result()
            for l in lines:
                print(l)
            for key, (c, s, m) in counts.items():
                checked += c
                skipped += s
                mismatches += m
                if args.verbose:
                    print("  %s: %d checked, %d skipped, %d mismatches" % (key, c, s, m))
            if args.verbose:
                print("  (%.1fs)" % seconds)
    print("fold fp table: %d cases checked, %d mismatches, %d skipped (LLVM does not fold them)"
          % (checked, mismatches, skipped))
    sys.exit(1 if mismatches else 0)


if __name__ == "__main__":
    main()
