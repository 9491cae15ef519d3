"""Gives quelmar --explain models that do not fit and checks that every
run ends with status 1 and one message on standard error that names the
model ("quelmar: --explain MODEL: ..."), never a crash, a hang or output.

usage: explain_robust.py MODULE QUELMAR_FLAGS... -- MODEL

MODEL is a good model of the module's script (z3 -model); it must explain
with status 0. The bad ones are made from it: every truncation at a set of
lengths, bytes flipped and replaced, random bytes, a model with one symbol
renamed (of another script), values of another sort, and solver answers
that are not models. Prints one line per problem and "<n> runs, <k>
problems".
"""
import os
import random
import subprocess
import sys
import tempfile

args = sys.argv[1:]
at = args.index("--")
module, flags, good = args[0], args[1:at], args[at + 1]
text = open(good, "rb").read()
runs, problems = 0, []


def explain(data, what, must_fit=False):
    global runs
    runs += 1
    with tempfile.NamedTemporaryFile(suffix=".model", delete=False) as f:
        f.write(data)
        path = f.name
    try:
        r = subprocess.run(["quelmar", "--smt2", module] + flags + ["--explain", path], capture_output=True,
                           timeout=60)
    except subprocess.TimeoutExpired:
        problems.append("%s: hangs" % what)
        return
    finally:
        os.unlink(path)
    err = r.stderr.decode("utf-8", "replace")
    if must_fit:
        if r.returncode != 0:
            problems.append("%s: status %d: %s" % (what, r.returncode, err.strip()))
        return
    if r.returncode == 0:
        return  # a change that leaves a model of the script
    if r.returncode != 1 or r.stdout or not err.startswith("quelmar: --explain ") or err.count("\n") != 1:
        problems.append("%s: status %d, stdout %r, stderr %r" % (what, r.returncode, r.stdout[:80], err[:200]))


explain(text, "the model itself", must_fit=True)
rng = random.Random(16)
for n in sorted(set([0, 1, 2, 3, 5, 10] + [rng.randrange(len(text)) for _ in range(40)] + [len(text) - 1])):
    explain(text[:n], "truncated to %d bytes" % n)
for k in range(40):
    data = bytearray(text)
    for _ in range(rng.randint(1, 4)):
        i = rng.randrange(len(data))
        data[i] = rng.choice([ord(c) for c in "()#xb01 |\";af"] + [rng.randrange(256)])
    explain(bytes(data), "altered %d" % k)
for k in range(10):
    explain(bytes(rng.randrange(256) for _ in range(rng.randint(1, 400))), "random %d" % k)
NOT_MODELS = [b"unsat\n", b"unknown\n", b"timeout\n", b"sat\n", b"sat\n(error \"model is not available\")\n",
              b"(((((((((((", b")", b"(model", b"\"open", b"|open", b"((define-fun)))", b"(define-fun x)",
              b"sat\n(\n(define-fun v@9@nowhere () (_ BitVec 32) #x00000001)\n)\n",
              b"(" * 100000]
for k, data in enumerate(NOT_MODELS):
    explain(data, "not a model %d (%r)" % (k, data[:30]))
# Another script's model: a symbol renamed, or every value of the wrong sort.
names = sorted(set(w for w in text.decode("utf-8", "replace").split() if "@" in w and "(" not in w))
for name in names[:10]:
    explain(text.replace(name.encode(), b"v@77@" + name.encode().replace(b"@", b"_")), "renamed %s" % name)
explain(text.replace(b"(_ BitVec 32)", b"(_ BitVec 31)"), "other widths")
explain(text.replace(b"#x", b"#b"), "hex read as binary")
print("%d runs, %d problems" % (runs, len(problems)))
for p in problems:
    print(p)
sys.exit(1 if problems else 0)
