"""Checks that quelmar's outputs are well formed, without a solver.

SMT-LIB 2 script: balanced parentheses; only known commands; every symbol
a legal simple symbol, declared or defined (or bound by let) before it is
used, and never declared twice; exactly one check-sat, after every assert.
SMT-LIB 1.2 benchmark: balanced parentheses; (benchmark NAME attributes...)
with :formula last; every symbol of the formula declared by :extrafuns or
:extrapreds (declaring again is part of the format's design, and the
output's undef_* placeholders stand for values it leaves unnamed).

  wellformed.py smt2 FILE...      check scripts
  wellformed.py smt FILE...       check default benchmarks
  wellformed.py random GENERATOR  translate random modules in both modes
                                  and check every output

Prints one line per problem and a summary "<n> outputs, <k> problems".
"""
import os
import re
import subprocess
import sys
import tempfile

# Function symbols of the theories the script may use (Core, bit-vectors,
# arrays, integers, floating point); indexed ones appear after "_".
SMT2_BUILTINS = set("""
true false not => and or xor = distinct ite
concat extract repeat zero_extend sign_extend rotate_left rotate_right
bvnot bvand bvor bvneg bvadd bvmul bvudiv bvurem bvshl bvlshr bvnand bvnor
bvxor bvxnor bvcomp bvsub bvsdiv bvsrem bvsmod bvashr bvult bvule bvugt
bvuge bvslt bvsle bvsgt bvsge select store + - * div mod abs < <= > >=
fp fp.abs fp.neg fp.add fp.sub fp.mul fp.div fp.fma fp.sqrt fp.rem
fp.roundToIntegral fp.min fp.max fp.leq fp.lt fp.geq fp.gt fp.eq
fp.isNormal fp.isSubnormal fp.isZero fp.isInfinite fp.isNaN fp.isNegative
fp.isPositive to_fp to_fp_unsigned fp.to_ubv fp.to_sbv
RNE RNA RTP RTN RTZ roundNearestTiesToEven roundNearestTiesToAway
roundTowardPositive roundTowardNegative roundTowardZero
""".split())
SMT2_COMMANDS = {"set-logic", "set-option", "set-info", "declare-fun",
                 "declare-const", "define-fun", "assert", "check-sat",
                 "get-model", "get-value", "exit"}
SIMPLE_SYMBOL = re.compile(r"[A-Za-z~!@$%^&*_+=<>.?/-][0-9A-Za-z~!@$%^&*_+=<>.?/-]*\Z")
LITERAL = re.compile(r"([0-9]+|#b[01]+|#x[0-9A-Fa-f]+)\Z")

# The placeholders the default benchmark writes for values it names nowhere.
SMT1_PLACEHOLDERS = {"undef_Instruction", "undef_Constant", "undef_Value", "undef_User"}
SMT1_BUILTINS = set("true false not and or xor implies iff ite if_then_else = distinct "
                    "+ - * / % < <= > >=".split())


class Malformed(Exception):
    pass


def tokens(text, comments=True, braces=False):
    """Parentheses and atoms; ';' comments to the end of the line when
    comments, {...} user values skipped when braces."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c.isspace():
            i += 1
        elif c in "()":
            out.append(c)
            i += 1
        elif comments and c == ";":
            while i < n and text[i] != "\n":
                i += 1
        elif braces and c == "{":
            end = text.find("}", i)
            if end < 0:
                raise Malformed("unterminated {")
            i = end + 1
        elif comments and c == "|":
            end = text.find("|", i + 1)
            if end < 0:
                raise Malformed("unterminated quoted symbol")
            out.append(text[i:end + 1])
            i = end + 1
        else:
            j = i
            while j < n and not text[j].isspace() and text[j] not in "()" and \
                    not (comments and text[j] == ";"):
                j += 1
            out.append(text[i:j])
            i = j
    return out


def parse(toks):
    """The list of top-level expressions (lists are Python lists)."""
    stack, top = [], []
    for t in toks:
        if t == "(":
            stack.append([])
        elif t == ")":
            if not stack:
                raise Malformed("unbalanced parentheses: ')' without '('")
            done = stack.pop()
            (stack[-1] if stack else top).append(done)
        else:
            (stack[-1] if stack else top).append(t)
    if stack:
        raise Malformed("unbalanced parentheses: %d left open" % len(stack))
    return top


def check_smt2(text):
    problems = []
    try:
        commands = parse(tokens(text))
    except Malformed as e:
        return [str(e)]
    known = set()
    check_sats = 0

    def term(t, scope):
        if isinstance(t, str):
            if LITERAL.match(t) or t in scope or t in SMT2_BUILTINS:
                return
            if t.startswith("|") or SIMPLE_SYMBOL.match(t):
                problems.append("symbol %s used before it is declared" % t)
            else:
                problems.append("not a symbol: %s" % t)
            return
        if not t:
            problems.append("empty application ()")
            return
        head = t[0]
        if head == "_":
            return  # an indexed identifier such as (_ bv5 8)
        if head == "as":
            return  # a qualified one such as (as const (Array A B))
        if head == "let" and len(t) == 3 and isinstance(t[1], list):
            inner = set(scope)
            for binding in t[1]:
                if not isinstance(binding, list) or len(binding) != 2:
                    problems.append("bad let binding %r" % (binding,))
                    continue
                term(binding[1], scope)
                inner.add(binding[0])
            term(t[2], inner)
            return
        for x in t:
            term(x, scope)

    def declare(name):
        if not isinstance(name, str) or not (SIMPLE_SYMBOL.match(name) or name.startswith("|")):
            problems.append("not a symbol: %r" % (name,))
        elif name in known or name in SMT2_BUILTINS:
            problems.append("symbol %s declared twice" % name)
        known.add(name)

    for c in commands:
        if not isinstance(c, list) or not c or c[0] not in SMT2_COMMANDS:
            problems.append("not a command: %.60r" % (c,))
            continue
        if check_sats and c[0] in ("assert", "declare-fun", "define-fun", "declare-const"):
            problems.append("%s after check-sat" % c[0])
        if c[0] == "check-sat":
            check_sats += 1
        elif c[0] == "assert":
            if len(c) != 2:
                problems.append("assert takes one term")
            else:
                term(c[1], known)
        elif c[0] == "declare-fun":
            if len(c) != 4 or not isinstance(c[2], list):
                problems.append("malformed declare-fun %.60r" % (c,))
            declare(c[1] if len(c) > 1 else None)
        elif c[0] == "declare-const":
            if len(c) != 3:
                problems.append("malformed declare-const %.60r" % (c,))
            declare(c[1] if len(c) > 1 else None)
        elif c[0] == "define-fun":
            if len(c) != 5 or not isinstance(c[2], list):
                problems.append("malformed define-fun %.60r" % (c,))
                continue
            params = {p[0] for p in c[2] if isinstance(p, list) and p}
            term(c[4], known | params)  # the body first: no recursion
            declare(c[1])
        elif c[0] == "get-value":
            for t in c[1] if len(c) > 1 and isinstance(c[1], list) else []:
                term(t, known)
    if check_sats != 1:
        problems.append("%d check-sat commands" % check_sats)
    return problems


def check_smt1(text):
    problems = []
    try:
        top = parse(tokens(text, comments=False, braces=True))
    except Malformed as e:
        return [str(e)]
    if len(top) != 1 or not isinstance(top[0], list) or len(top[0]) < 2 or top[0][0] != "benchmark":
        return ["not one (benchmark NAME ...)"]
    items = top[0][2:]
    declared, formula, k = set(), None, 0
    while k < len(items):
        attr = items[k]
        if not isinstance(attr, str) or not attr.startswith(":"):
            problems.append("expected an attribute, found %.60r" % (attr,))
            k += 1
            continue
        value = items[k + 1] if k + 1 < len(items) else None
        if formula is not None:
            problems.append("%s after :formula" % attr)
        if attr in (":extrafuns", ":extrapreds"):
            if not isinstance(value, list) or not all(isinstance(d, list) and d for d in value):
                problems.append("malformed %s %.60r" % (attr, value))
            else:
                for d in value:
                    if not isinstance(d[0], str):
                        problems.append("malformed %s %.60r" % (attr, d))
                    else:
                        declared.add(d[0])
            k += 2
        elif attr == ":formula":
            if value is None:
                problems.append(":formula without a formula")
            formula = value
            k += 2
        elif attr in (":status", ":category", ":source", ":logic", ":notes"):
            # Values in braces were skipped by the tokenizer.
            k += 2 if attr in (":status", ":logic") else 1
        else:
            problems.append("unknown attribute %s" % attr)
            k += 1
    if formula is None:
        return problems + ["no :formula"]

    def walk(t):
        if isinstance(t, list):
            for x in t:
                walk(x)
        elif not (LITERAL.match(t) or t in declared or t in SMT1_BUILTINS or t in SMT1_PLACEHOLDERS):
            problems.append("symbol %s of the formula is not declared" % t)
    walk(formula)
    return problems


CHECKS = {"smt": check_smt1, "smt2": check_smt2}
outputs = 0
found = []


def check_file(path, mode, what=None):
    global outputs
    outputs += 1
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        problems = CHECKS[mode](f.read())
    # One line per kind of problem is enough.
    seen = set()
    for p in problems:
        if p not in seen:
            seen.add(p)
            found.append("%s (%s): %s" % (what or path, mode, p))


def translate_and_check(module, mode, what, must_succeed=True):
    out = module + "." + mode
    flags = ["--smt2"] if mode == "smt2" else []
    r = subprocess.run(["quelmar"] + flags + [module, "-o", out], capture_output=True)
    if r.returncode == 0:
        check_file(out, mode, what)
    elif must_succeed or r.returncode != 1:
        found.append("%s (%s): status %d: %r" % (what, mode, r.returncode, r.stderr[:200]))


# Operands the generator does not write: each of them is a fresh symbol in
# --smt2, declared before the line that uses it.
UNNAMED = ["undef", "poison", "ptrtoint (ptr @wellformed.g to i32)", "ptrtoint (ptr @wellformed.g to i32)"]
INT_OPERAND = re.compile(r"^(  %\S+ = (?:add|sub|mul|and|or|xor|icmp \w+|select i1 %\S+,) i32 [^,]+, )(-?[0-9]+)$",
                         re.M)


def with_unnamed_operands(text, seed):
    """The module with some constant operands replaced by undefined values
    and a global's address."""
    count = [0]

    def replace(m):
        count[0] += 1
        return m.group(1) + UNNAMED[(seed + count[0]) % len(UNNAMED)] if count[0] % 2 else m.group(0)
    return "@wellformed.g = global i32 0\n" + INT_OPERAND.sub(replace, text)


def random_modules(generator):
    with tempfile.TemporaryDirectory() as d:
        module = os.path.join(d, "random.ll")
        for seed in range(1, 61):
            args = ["--seed", str(seed), "--functions", str(1 + seed % 4),
                    "--blocks", str(2 + seed % 11), "--insts", str(1 + seed % 6),
                    "--cases", str(1 + seed % 5), "--markers", str(1 + seed % 3)]
            if seed % 3 == 0:
                args.append("--distinct-blocks")
            loops = seed % 5 == 0
            if loops:
                args.append("--loops")
            # The default benchmark writes names as they are: only names that
            # are SMT-LIB symbols give a benchmark to check.
            odd = seed % 2 == 1 and not loops
            if odd:
                args.append("--odd-names")
            text = subprocess.run([sys.executable, generator] + args, stdout=subprocess.PIPE,
                                  check=True, universal_newlines=True).stdout
            what = "random module %s" % " ".join(args)
            if seed % 4 == 2:
                text = with_unnamed_operands(text, seed)
                what += " with undefined operands"
            with open(module, "w") as f:
                f.write(text)
            for mode in ("smt", "smt2"):
                if not (mode == "smt" and odd) and not (mode == "smt2" and loops):
                    translate_and_check(module, mode, what)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "random":
        random_modules(sys.argv[2])

    else:
        for path in sys.argv[2:]:
            check_file(path, command)
    for p in found:
        print("PROBLEM:", p)
    print("%d outputs, %d problems" % (outputs, len(found)))
    sys.exit(1 if found else 0)
