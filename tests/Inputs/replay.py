"""Replays a model of a --smt2 script as a real run of the module.

usage: replay.py MODULE.ll SCRIPT.smt2 [--function NAME] [--z3 z3] [--lli lli-19]
                 [--quelmar ARGS...]

z3 gives a model of the script. The function it concerns is the one whose
warn holds with none of its stops (or --function). A copy of the module is
then run under lli-19 in which
  * every call of that function to anything but an intrinsic or a marker
    calls a stub of its own, @__replay_<k>, that returns the model's value
    of the call's result symbol v@I@NAME (0 when the model has none);
  * verif_warn and verif_stop print "warn" and "stop", and each stub prints
    "call <k>", all flushed at once;
  * a stub of a function that quelmar takes by name (the arguments after
    --quelmar: --warn-on, --stop-on, --assume-on, --c-assert, --svcomp;
    verif_assume always) prints "warn" or "stop" instead, or, for an
    assumption, ends the run where its first argument is zero, printing
    "end assume-of-false"; it returns like the other stubs;
  * in that function, llvm.assume of false and unreachable print where
    the run ends and exit, since undefined behaviour ends a run and lli
    would go on (a division by zero stops the process by itself);
  * a driver calls the function with the model's arguments a@I@NAME.
The run reaches the warn when it prints "warn" and no "stop". When it
prints a stop after the warn with calls in between, the run is tried again
with the first of those calls ending the program (exit(0)), since an
external call need not return.

Prints one line: "replay: warn reached (f, a@0@x=5, ...)" or "replay: warn
NOT reached (...)" followed by what the model relies on that a run cannot
give: poison inputs, unmodelled values, calls without a value. Exits 1 when
the warn is not reached.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

MARKERS = ("verif_warn", "verif_stop", "verif_fail")
# quelmar's options and presets that take calls of functions by name.
NAMED_OPTIONS = {"--warn-on": "warn", "--stop-on": "stop", "--assume-on": "assume"}
PRESETS = {
    "--c-assert": [("warn", "__assert_fail")],
    "--svcomp": [("warn", "reach_error"), ("warn", "__VERIFIER_error"), ("assume", "__VERIFIER_assume")],
}
# The C library's functions that end the process, declared or not noreturn.
ENDING = ("abort", "exit", "_Exit")
DECLARE = re.compile(r"\(declare-fun (\S+) \(\) (Bool|\(_ BitVec (\d+)\))\)")
VALUE = re.compile(r"\(([^\s()]+) (#x[0-9a-fA-F]+|#b[01]+|true|false|\(_ bv\d+ \d+\))\)")
NAME = r'(?:[-A-Za-z0-9_.$]+|"[^"]*")'


def smt_name(name):
    """The symbol text quelmar writes for an IR name (without its sigil)."""
    if name.startswith('"'):
        name = name[1:-1]
        data = re.sub(rb"\\([0-9A-Fa-f]{2})", lambda m: bytes([int(m.group(1), 16)]), name.encode())
    else:
        data = name.encode()
    if re.fullmatch(rb"\d+", data):
        return "%" + data.decode()
    return "".join(chr(b) if chr(b).isalnum() and b < 128 or chr(b) in "_." else "$%02x" % b for b in data)


def marker_names(args):
    """{function: "warn", "stop" or "assume"} that quelmar's arguments take
    by name; "verif_assume" for verif_assume, an assumption where its
    declaration and call have its shape (verif_assume_call)."""
    names = {"verif_assume": "verif_assume"}
    i = 0
    while i < len(args):
        if args[i] in NAMED_OPTIONS and i + 1 < len(args):
            names[args[i + 1]] = NAMED_OPTIONS[args[i]]
            i += 1
        for kind, name in PRESETS.get(args[i], []):
            names[name] = kind
        i += 1
    return names


def verif_assume_call(header, call_rest):
    """Whether a call of verif_assume, its text after the callee's name, is
    an assumption: a declaration (header) returning void with one integer
    parameter, called with that type."""
    if header is None or not header[0].startswith("declare"):
        return False
    ret, _, params, variadic = header[1]
    types = [leading_type(p) for p in params]
    if ret != "void" or variadic or len(types) != 1 or not re.fullmatch(r"i\d+", types[0]):
        return False
    args = split_params(call_rest[1:call_rest.rfind(")")])
    return [leading_type(a) for a in args] == types


def model_value(text):
    if text in ("true", "false"):
        return int(text == "true")
    if text.startswith("#x"):
        return int(text[2:], 16)
    if text.startswith("#b"):
        return int(text[2:], 2)
    return int(re.match(r"\(_ bv(\d+)", text).group(1))


def get_model(z3, script_text, workdir):
    """'sat' and {symbol: value}, or the answer and None."""
    syms = [m.group(1) for m in DECLARE.finditer(script_text)]
    markers = re.findall(r"\(define-fun ((?:warn|stop)_\d+) \(\) Bool", script_text)
    body = script_text.rstrip()
    path = os.path.join(workdir, "model.smt2")
    with open(path, "w") as f:
        f.write("(set-option :produce-models true)\n" + body + "\n")
        if syms or markers:
            f.write("(get-value (%s))\n" % " ".join(syms + markers))
    r = subprocess.run([z3, "-smt2", path], capture_output=True, text=True, timeout=300)
    lines = r.stdout.split("\n", 1)
    if lines[0].strip() != "sat":
        return lines[0].strip() or r.stderr.strip(), None
    return "sat", {m.group(1): model_value(m.group(2)) for m in VALUE.finditer(lines[1] if len(lines) > 1 else "")}


def sections(script_text):
    """{function name: (index, markers defined in its section)}."""
    out = {}
    current = None
    for line in script_text.splitlines():
        m = re.match(r"; function (\d+): (\S+)$", line)
        if m:
            current = m.group(2)
            out[current] = (int(m.group(1)), [])
            continue
        m = re.match(r"\(define-fun ((?:warn|stop)_\d+) \(\) Bool", line)
        if m and current is not None:
            out[current][1].append(m.group(1))
    return out


def split_params(text):
    """The parameters of a header or a call, split at top-level commas."""
    out, depth, cur = [], 0, ""
    for ch in text:
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>":
            depth -= 1
        if ch == "," and depth == 0:
            out.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        out.append(cur.strip())
    return out


def leading_type(text):
    """The type at the start of a parameter or a return."""
    text = text.strip()
    if text[0] in "{<[":
        close = {"{": "}", "<": ">", "[": "]"}[text[0]]
        depth = 0
        for i, ch in enumerate(text):
            depth += ch == text[0]
            depth -= ch == close
            if depth == 0:
                return text[:i + 1]
    return text.split()[0]


def header_parts(line):
    """(return type, name, parameter texts, variadic) of a define/declare line."""
    m = re.match(r"(?:define|declare)\s+(.*?)@(%s)\((.*)\)[^()]*$" % NAME, line.rstrip(" {"))
    if not m:
        return None
    words = [w for w in m.group(1).split() if w not in (
        "dso_local", "local_unnamed_addr", "internal", "private", "external", "noundef", "signext", "zeroext",
        "noalias", "nonnull", "hidden", "protected", "default", "fastcc", "ccc", "inreg", "unnamed_addr")]
    ret = leading_type(" ".join(words)) if words else "void"
    params = split_params(m.group(3))
    variadic = bool(params) and params[-1] == "..."
    return ret, m.group(2), [p for p in params if p != "..."], variadic


def constant(ty, value, body, tag):
    """IR text of the model's value as ty; extra instructions go to body."""
    if ty == "void":
        return None
    if re.fullmatch(r"i\d+", ty):
        return str(value if value is not None else 0) if ty != "i1" else ("true" if value else "false")
    if ty in ("float", "double", "half"):
        bits = {"half": 16, "float": 32, "double": 64}[ty]
        body.append("  %%%s = bitcast i%d %d to %s" % (tag, bits, value or 0, ty))
        return "%" + tag
    if ty == "ptr":
        return "null" if not value else None
    return "zeroinitializer"


def replay(ll_path, smt2_path, function=None, z3="z3", lli="lli-19", workdir=None, quelmar_args=()):
    """(reached, one line of report); quelmar_args are the arguments the
    script was written with."""
    with tempfile.TemporaryDirectory() as tmp:
        return _replay(ll_path, smt2_path, function, z3, lli, workdir or tmp, marker_names(quelmar_args))


def _replay(ll_path, smt2_path, function, z3, lli, workdir, named):
    script = open(smt2_path, encoding="utf-8").read()
    text = open(ll_path, encoding="utf-8").read()
    answer, model = get_model(z3, script, workdir)
    if model is None:
        return False, "replay: no model, z3 answers %s" % answer
    secs = sections(script)
    if function is None:
        for name, (_, markers) in secs.items():
            warns = [m for m in markers if m.startswith("warn") and model.get(m)]
            stops = [m for m in markers if m.startswith("stop") and model.get(m)]
            if warns and not stops:
                function = name
                break
        else:
            function = next((n for n, (_, ms) in secs.items() if any(model.get(m) for m in ms if "warn" in m)), None)
    if function is None or function not in secs:
        return False, "replay: cannot tell which function the model concerns"
    index = secs[function][0]

    lines = text.splitlines()
    groups = dict(re.findall(r"^attributes (#\d+) = \{(.*)\}", text, re.M))

    def noreturn(line):
        return "noreturn" in re.sub(r"#\d+", lambda m: groups.get(m.group(0), ""), line.split(";")[0])

    headers = {}
    for line in lines:
        if line.startswith(("define ", "declare ")):
            parts = header_parts(line)
            if parts:
                headers[parts[1].strip('"')] = (line, parts)
    if function not in headers:
        return False, "replay: no function %s in %s" % (function, ll_path)
    fret, _, fparams, _ = headers[function][1]

    notes, shown = [], []
    out = []
    inside = False
    sites = {}  # k -> (callee, result name or None, never returns)
    for line in lines:
        if line.startswith("define ") and header_parts(line) and header_parts(line)[1].strip('"') == function:
            inside = True
        elif inside and line.startswith("}"):
            inside = False
        elif inside and line.strip() == "unreachable":
            # Undefined behaviour ends the run; natively it would go on.
            out.append("  call void @__replay_end_unreachable()")
        elif inside and re.search(r"call void @llvm\.assume\(", line):
            line = line.replace("@llvm.assume(", "@__replay_assume(", 1)
        elif inside:
            m = re.match(r"(\s*)(?:(%%%s) = )?((?:tail |musttail |notail )?call .*?)@(%s)\(" % (NAME, NAME), line)
            if m and not m.group(4).startswith("llvm.") and m.group(4).strip('"') not in MARKERS:
                callee = m.group(4).strip('"')
                k = len(sites)
                kind = named.get(callee)
                if kind == "verif_assume":
                    kind = "assume" if verif_assume_call(headers.get(callee), line[m.end(4):]) else None
                sites[k] = (callee, m.group(2)[1:] if m.group(2) else None, noreturn(line[m.end(4):]), kind)
                line = line[:m.start(4)] + "__replay_%d" % k + line[m.end(4):]
                line = line.replace("musttail call", "call")
        if re.match(r"declare .*@(verif_warn|verif_stop|verif_fail)\(", line):
            continue
        parts = header_parts(line) if line.startswith("declare ") else None
        if parts and not parts[1].startswith("llvm.") and parts[1] not in ("puts", "fflush", "exit"):
            # Other functions may call it, and lli resolves every symbol:
            # a body that the replayed function never reaches.
            types = [leading_type(q) for q in parts[2]] + (["..."] if parts[3] else [])
            line = "define %s @%s(%s) {\n  call void @exit(i32 3)\n  unreachable\n}" % (
                parts[0], parts[1], ", ".join(types))
        out.append(line)

    def stub(k, ending):
        callee, result, ends, kind = sites[k]
        if callee not in headers:
            return None, "call of %s without a declaration" % callee
        ret, _, params, variadic = headers[callee][1]
        types = [leading_type(p) for p in params]
        if kind == "assume" and (not types or not re.fullmatch(r"i\d+|ptr", types[0])):
            return None, "call %d (@%s) is an assumption without an integer or pointer first argument" % (k, callee)
        if kind == "assume":
            # The run ends where the first argument is zero.
            body = ["  %%nonzero = icmp ne %s %%arg0, %s" % (types[0], "null" if types[0] == "ptr" else "0"),
                    "  br i1 %nonzero, label %holds, label %fails", "fails:",
                    "  call i32 @puts(ptr @__replay_false)", "  call i32 @fflush(ptr null)",
                    "  call void @exit(i32 0)", "  unreachable", "holds:"]
        else:
            text = "@__replay_%s" % kind if kind else "@__replay_call%d" % k
            body = ["  call i32 @puts(ptr %s)" % text, "  call i32 @fflush(ptr null)"]
        types = ["%s %%arg%d" % (t, j) for j, t in enumerate(types)] + (["..."] if variadic else [])
        declared_ending = callee in ENDING and headers[callee][0].startswith("declare")
        if ending or ends or noreturn(headers[callee][0]) or declared_ending:
            body += ["  call void @exit(i32 0)", "  unreachable"]
        elif ret == "void":
            body.append("  ret void")
        else:
            sym = "v@%d@%s" % (index, smt_name(result)) if result else None
            value = model.get(sym) if sym else None
            if sym and sym not in model:
                notes.append("no model value for the result of call %d (@%s), 0 used" % (k, callee))
            elif sym:
                shown.append("%s=%d" % (sym, value))
                if model.get("p@%d@%s" % (index, smt_name(result))):
                    notes.append("the model makes %s poison" % sym)
            c = constant(ret, value, body, "r")
            if c is None:
                return None, "the result of call %d (@%s) is a pointer the model gives as %d" % (k, callee, value)
            body.append("  ret %s %s" % (ret, c))
        return ("define %s @__replay_%d(%s) {\n%s\n}" % (ret, k, ", ".join(types), "\n".join(body)),
                '@__replay_call%d = private constant [%d x i8] c"call %d\\00"' % (k, len(str(k)) + 6, k)), None

    def build(ending):
        del notes[:], shown[:]
        extra = ['@__replay_warn = private constant [5 x i8] c"warn\\00"',
                 '@__replay_stop = private constant [5 x i8] c"stop\\00"',
                 "define void @verif_warn(...) {\n  call i32 @puts(ptr @__replay_warn)\n"
                 "  call i32 @fflush(ptr null)\n  ret void\n}",
                 "define void @verif_stop(...) {\n  call i32 @puts(ptr @__replay_stop)\n"
                 "  call i32 @fflush(ptr null)\n  ret void\n}",
                 "define void @verif_fail(...) {\n  ret void\n}",
                 '@__replay_unreachable = private constant [16 x i8] c"end unreachable\\00"',
                 '@__replay_false = private constant [20 x i8] c"end assume-of-false\\00"',
                 "define void @__replay_end_unreachable() {\n  call i32 @puts(ptr @__replay_unreachable)\n"
                 "  call i32 @fflush(ptr null)\n  call void @exit(i32 0)\n  unreachable\n}",
                 "define void @__replay_assume(i1 %c) {\n  br i1 %c, label %yes, label %no\nyes:\n  ret void\n"
                 "no:\n  call i32 @puts(ptr @__replay_false)\n  call i32 @fflush(ptr null)\n"
                 "  call void @exit(i32 0)\n  unreachable\n}"]
        for name, decl in (("puts", "declare i32 @puts(ptr)"), ("fflush", "declare i32 @fflush(ptr)"),
                           ("exit", "declare void @exit(i32)")):
            if name not in headers:
                extra.append(decl)
        body, args = [], []
        for j, p in enumerate(fparams):
            ty = leading_type(p)
            pm = re.search(r"%%(%s)\s*$" % NAME, p)
            name = pm.group(1) if pm else str(j)
            sym = "a@%d@%s" % (index, smt_name(name))
            if sym in model:
                shown.append("%s=%d" % (sym, model[sym]))
                if model.get("p@%d@%s" % (index, smt_name(name))):
                    notes.append("the model makes %s poison" % sym)
            c = constant(ty, model.get(sym), body, "a%d" % j)
            if c is None:
                c = "@__replay_buffer"
                notes.append("%s is a pointer, given a zeroed buffer" % sym)
            args.append("%s %s" % (ty, c))
        for k in sites:
            s, err = stub(k, k == ending)
            if err:
                return None, err
            extra += [s[1], s[0]]
        extra.append("@__replay_buffer = internal global [4096 x i8] zeroinitializer")
        call = "  call %s @%s(%s)" % (fret, function if re.fullmatch(r"[-\w.$]+", function) else '"%s"' % function,
                                      ", ".join(args))
        extra.append("define i32 @__replay_main() {\n%s\n%s\n  ret i32 0\n}" % ("\n".join(body), call))
        return "\n".join(out + extra) + "\n", None

    def run(ending):
        module, err = build(ending)
        if err:
            return None, err
        path = os.path.join(workdir, "replay.ll")
        with open(path, "w") as f:
            f.write(module)
        r = subprocess.run([lli, "--entry-function=__replay_main", path], capture_output=True, text=True,
                           timeout=120)
        if r.returncode not in (0,) and not r.stdout and r.stderr:
            return None, "lli-19 failed: %s" % r.stderr.strip().splitlines()[0]
        return (r.stdout.split(), r.returncode), None

    def report(reached, extra=""):
        parts = [function] + shown
        why = ("; " + "; ".join(notes)) if notes else ""
        return reached, "replay: warn %s (%s)%s%s" % ("reached" if reached else "NOT reached", ", ".join(parts),
                                                      extra, why)

    result, err = run(None)
    if err:
        return False, "replay: cannot run (%s): %s" % (function, err)
    events, status = result
    crash = "" if status == 0 else ", then the run stops with status %d" % status
    if "end" in events:
        crash += ", the run ends at %s" % events[events.index("end") + 1].replace("-", " ")
    if "warn" in events and "stop" not in events:
        return report(True, crash)
    # Calls print "call" and their number as two words.
    if "warn" in events and "stop" in events and events.index("warn") < events.index("stop"):
        w, s = events.index("warn"), events.index("stop")
        calls = [int(events[i + 1]) for i in range(w, s) if events[i] == "call"]
        if calls:
            result, err = run(calls[0])
            if err:
                return False, "replay: cannot run (%s): %s" % (function, err)
            if "warn" in result[0] and "stop" not in result[0]:
                return report(True, ", the run ends in call %d (@%s)" % (calls[0], sites[calls[0]][0]))
    free = [m.group(1) for m in DECLARE.finditer(script) if m.group(1).startswith("f@%d@" % index)]
    if free:
        notes.append("the script leaves %d values unmodelled (%s)" % (len(free), ", ".join(free[:3])))
    return report(False, ": the run printed %s" % (" ".join(events) or "nothing"))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("module")
    p.add_argument("script")
    p.add_argument("--function")
    p.add_argument("--z3", default="z3")
    p.add_argument("--lli", default="lli-19")
    p.add_argument("--quelmar", nargs=argparse.REMAINDER, default=[],
                   help="the arguments the script was written with")
    a = p.parse_args()
    reached, line = replay(a.module, a.script, a.function, a.z3, a.lli, quelmar_args=a.quelmar)
    print(line)
    sys.exit(0 if reached else 1)


if __name__ == "__main__":
    main()
