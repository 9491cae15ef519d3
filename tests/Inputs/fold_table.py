"""Checks each integer operation and intrinsic of --smt2 against LLVM's own
constant folding, on boundary values of several widths.

usage: fold_table.py ROWS_FILE WORK_DIR

Each row of ROWS_FILE (lines "ROW: <kind> <instruction template>") is an
instruction over the operands {x}, {y}, {z} of type {t}, giving %r. For every
width and every choice of operands from the width's boundary values:

- LLVM folds the instruction on constants (opt-19 -passes=instsimplify on a
  function that returns it): the value, or poison where LLVM's folder knows
  the result is poison or the division undefined;
- the poison that the instruction's flags add (nsw, nuw, exact, disjoint,
  nneg), which LLVM's folder ignores on constants, comes from the rules of
  the IR reference below, and so does the overflow of sdiv and srem, which
  the folder may refine to a value;
- quelmar translates one function per row and width:
      warn; %r = <instruction>; if (%r == %k) stop;
  and z3, with x, y, z pinned and k pinned to the folded value, must answer
  unsat where the result is that value and sat where it is poison (a branch
  on poison, or a division by zero, ends the run after the warn).

Prints one line per mismatch and a summary; exits 1 on any mismatch.
"""
import concurrent.futures
import os
import re
import subprocess
import sys

WIDTHS = [1, 4, 8, 16, 33, 64]

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solve  # noqa: E402


def boundary(w, second=False):
    """Values of width w to try: every value at width 4 (for the second
    operand, the small ones and the extremes), the edges elsewhere."""
    m = (1 << w) - 1
    if w == 4:
        return list(range(16)) if not second else [0, 1, 2, 3, 4, 7, 8, 15]
    vals = {0, 1, 2, m, 1 << (w - 1), (1 << (w - 1)) - 1, w - 1, w}
    if not second:
        vals |= {(1 << (w - 1)) + 1, m - 1, w + 1}
    return sorted(v & m for v in vals)


def signed(v, w):
    return v - (1 << w) if v >> (w - 1) else v


def flag_poison(kind, flags, x, y, w, rw):
    """Poison that flags add, for operands that are not poison themselves."""
    m = (1 << w) - 1
    sx, sy = signed(x, w), signed(y, w)
    p = False
    if kind in ("add", "sub", "mul"):
        op = {"add": lambda a, b: a + b, "sub": lambda a, b: a - b,
              "mul": lambda a, b: a * b}[kind]
        if "nsw" in flags:
            r = op(sx, sy)
            p |= not (-(1 << (w - 1)) <= r < (1 << (w - 1)))
        if "nuw" in flags:
            r = op(x, y)
            p |= not (0 <= r <= m)
    elif kind == "shl" and y < w:
        r = (x << y) & m
        if "nuw" in flags:
            p |= (r >> y) != x
        if "nsw" in flags:
            p |= (signed(r, w) >> y) != sx
    elif kind in ("lshr", "ashr") and y < w and "exact" in flags:
        p |= x & ((1 << y) - 1) != 0
    elif kind in ("sdiv", "srem") and sx == -(1 << (w - 1)) and sy == -1:
        # The quotient overflows: undefined, whatever LLVM's folder makes of
        # it (at width 1 it folds -1 / -1 to -1, a refinement).
        p = True
    elif kind == "udiv" and y != 0 and "exact" in flags:
        p |= x % y != 0
    elif kind == "sdiv" and y != 0 and "exact" in flags:
        p |= abs(sx) % abs(sy) != 0
    elif kind == "or" and "disjoint" in flags:
        p |= x & y != 0
    elif kind == "zext" and "nneg" in flags:
        p |= sx < 0
    elif kind == "trunc":
        t = x & ((1 << rw) - 1)
        if "nuw" in flags:
            p |= t != x
        if "nsw" in flags:
            p |= signed(t, rw) != sx
    return p


def rows(path):
    out = []
    for line in open(path, encoding="utf-8"):
        m = re.match(r"#\s*ROW:\s*(\S+)\s+(.*)$", line.strip())
        if m:
            out.append((m.group(1), m.group(2)))
    return out


def result_width(template, w):
    if "to i{half}" in template:
        return w // 2
    if "to i{more}" in template:
        return w + 3
    if template.startswith("icmp") or "RESULT1" in template:
        return 1
    return w


def fits(kind, template, w):
    if kind == "trunc":
        return w >= 2
    if "bswap" in template:
        return w % 16 == 0
    return w != 16  # only bswap needs whole bytes


def instantiate(template, w, x, y, z):
    text = template.replace("{t}", "i%d" % w)
    text = text.replace("i{half}", "i%d" % (w // 2)).replace("i{more}", "i%d" % (w + 3))
    for name, v in (("{x}", x), ("{y}", y), ("{z}", z)):
        text = text.replace(name, str(signed(v, w)) if isinstance(v, int) else v)
    return text, result_width(template, w)


def body(text, name):
    """The instruction as the lines of a function body defining %r."""
    if "with.overflow" in text:
        field = 1 if "RESULT1" in text else 0
        call = text.replace("RESULT1", "").replace("RESULT0", "")
        return ["  %%s%s = %s" % (name, call), "  %%r = extractvalue %s %%s%s, %d" % (
            re.search(r"call (\{[^}]*\})", call).group(1), name, field)]
    return ["  %%r = %s" % text]


def declarations(texts):
    decls = set()
    for t in texts:
        for m in re.finditer(r"call (\{[^}]*\}|i\d+) @(llvm\.[\w.]+)\(([^)]*)\)", t):
            ret, name, args = m.groups()
            argtypes = ", ".join(a.strip().split(" ")[0] for a in args.split(","))
            decls.add("declare %s @%s(%s)" % (ret, name, argtypes))
    return sorted(decls)


def check_group(work, index, kind, template, w, members, cases, texts, results):
    """Translates the row's function at width w and solves every case of it.
    Returns (cases checked, mismatch lines)."""
    lines = []
    checked = 0
    _, rw = instantiate(template, w, 0, 0, 0)
    texts_here = [instantiate(template, w, "%x", "%y", "%z")[0]]
    mod = ["define void @f(i%d noundef %%x, i%d noundef %%y, i%d noundef %%z, i%d noundef %%k) {" % (w, w, w, rw),
           "entry:", "  call void (...) @verif_warn()"]
    mod += body(texts_here[0], "")
    mod += ["  %%c = icmp eq i%d %%r, %%k" % rw, "  br i1 %c, label %same, label %other",
            "same:", "  call void (...) @verif_stop()", "  ret void",
            "other:", "  ret void", "}",
            "declare void @verif_warn(...)", "declare void @verif_stop(...)"]
    mod += declarations(texts_here)
    base = os.path.join(work, "case%d.%s.i%d" % (index, kind, w))
    with open(base + ".ll", "w") as f:
        f.write("\n".join(mod) + "\n")
    r = subprocess.run(["quelmar", "--smt2", base + ".ll", "-o", base + ".smt2"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        lines.append("translation failed: %s i%d: %s" % (template, w, r.stderr.strip()))
        return 0, lines
    script = solve.without_get_value(open(base + ".smt2", encoding="utf-8").read()).replace("(check-sat)\n", "")
    lit = lambda v, width: ("(_ bv%d %d)" % (v, width)) if width > 1 else ("true" if v else "false")
    queries, expected = [script], []
    for n in members:
        _, _, flags, _, x, y, z = cases[n]
        res = results.get(n)
        poison = res == "poison" or flag_poison(kind, flags, x, y, w, rw)
        if res == "undef":
            continue  # LLVM leaves the result open
        if res is None:
            lines.append("no folded value for case %d (%s)" % (n, texts[n]))
            continue
        if res in ("true", "false"):
            k = 1 if res == "true" else 0
        elif res == "poison":
            k = 0
        else:
            k = int(res) & ((1 << rw) - 1)
        pins = ["(= a@0@x %s)" % lit(x, w), "(= a@0@y %s)" % lit(y, w),
                "(= a@0@z %s)" % lit(z, w), "(= a@0@k %s)" % lit(k, rw)]
        queries.append("(push 1)\n" + "".join("(assert %s)\n" % p for p in pins) + "(check-sat)\n(pop 1)\n")
        expected.append((n, "sat" if poison else "unsat", res))
    out = subprocess.run(["z3", "-in", "-smt2"], input="".join(queries), capture_output=True, text=True).stdout.split()
    for (n, want, res), got in zip(expected, out):
        checked += 1
        if got != want:
            lines.append("mismatch: %s (LLVM folds to %s): expected %s, got %s" % (texts[n], res, want, got))
    if len(out) != len(expected):
        lines.append("z3 answered %d of %d queries for %s i%d" % (len(out), len(expected), template, w))
    return checked, lines


def main():
    rows_file, work = sys.argv[1:3]
    os.makedirs(work, exist_ok=True)
    cases = []  # (row, width, x, y, z)
    for kind, template in rows(rows_file):
        flags = template.split(" ")[1:3]
        for w in WIDTHS:
            if not fits(kind, template, w):
                continue
            vals = boundary(w)
            ys = boundary(w, True) if "{y}" in template else [0]
            zs = [v for v in vals if v <= w + 1] if "{z}" in template else [0]
            for x in vals:
                for y in ys:
                    for z in zs:
                        cases.append((kind, template, flags, w, x, y, z))
    # LLVM folds every case.
    fold = []
    texts = []
    for n, (kind, template, flags, w, x, y, z) in enumerate(cases):
        text, rw = instantiate(template, w, x, y, z)
        texts.append(text)
        fold.append("define i%d @c%d() {" % (rw, n))
        fold += body(text, str(n))
        fold += ["  ret i%d %%r" % rw, "}"]
    fold += declarations(texts)
    with open(os.path.join(work, "fold.ll"), "w") as f:
        f.write("\n".join(fold) + "\n")
    folded = subprocess.run(["opt-19", "-passes=instsimplify", "-S", os.path.join(work, "fold.ll")],
                            capture_output=True, text=True, check=True).stdout
    results = {}
    current = None
    for line in folded.splitlines():
        m = re.match(r"define i(\d+) @c(\d+)\(", line)
        if m:
            current = int(m.group(2))
            continue
        m = re.match(r"\s*ret i(\d+) (\S+)$", line)
        if m and current is not None:
            results[current] = m.group(2)
            current = None
    mismatches = 0
    groups = {}
    for n, case in enumerate(cases):
        groups.setdefault((case[0], case[1], case[3]), []).append(n)
    checked = 0
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        futures = [pool.submit(check_group, work, i, kind, template, w, members, cases, texts, results)
                   for i, ((kind, template, w), members) in enumerate(groups.items())]
        for f in futures:
            c, lines = f.result()
            checked += c
            mismatches += len(lines)
            for l in lines:
                print(l)
    print("fold table: %d cases checked, %d mismatches" % (checked, mismatches))
    sys.exit(1 if mismatches else 0)


if __name__ == "__main__":
    main()
