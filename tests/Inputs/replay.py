"""Replays a model of a --smt2 script as a real run of the module.

usage: replay.py MODULE.ll SCRIPT.smt2 [--function NAME] [--z3 z3] [--lli lli-19]
                 [--original PROGRAM.ll [--follow]] [--quelmar ARGS...]

z3 gives a model of the script. The function it concerns is the one whose
warn holds with none of its stops (or --function). A copy of the module is
then run under lli-19 in which
  * every call of that function to anything but an intrinsic, a marker or
    one of the C library's functions of memory (malloc, calloc, realloc,
    free, memcpy, memmove, memset) or that quelmar follows a body of
    (strlen, strcmp, qsort, ...: those run as they are) calls a stub of
    its own, @__replay_<k>, that returns the model's value of the call's
    result symbol v@I@NAME (0 when the model has none);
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
  * in a module that quelmar unwound (--prepared), a call of the cut
    (quelmar.cut, marked !quelmar.cut) prints "cut" and ends the run: the
    run went beyond the bounds, which no model of the warn question does.
  * a driver calls the function with the model's arguments a@I@NAME.
The run reaches the warn when it prints "warn" and no "stop" or "cut".
When it prints a stop or a cut after the warn with calls in between, the
run is tried again with the first of those calls ending the program
(exit(0)), since an external call need not return. Symbols write the '#'
of the names of unwound copies as '@' (for.body#3 is b@I@for.body@3).

With --original, a run that reaches the warn is checked on the program it
was prepared from: PROGRAM.ll runs under lli-19 with each external function
(every callee of the function, without --follow) returning the values that
the run gave it, in the order of its calls, and one more line is printed:
"replay original: warn reached (f, input()=7, ...)" or "... NOT reached",
with a note where the calls differ from those recorded.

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
# The options whose scripts name the module as quelmar translated it.
TRANSLATED = ("--unwind", "--unwind-loop", "--entry", "--svcomp")
# quelmar's options and presets that take calls of functions by name.
NAMED_OPTIONS = {"--warn-on": "warn", "--stop-on": "stop", "--assume-on": "assume"}
PRESETS = {
    "--c-assert": [("warn", "__assert_fail")],
    "--svcomp": [("warn", "reach_error"), ("warn", "__VERIFIER_error"), ("assume", "__VERIFIER_assume")],
}
# The C library's functions that end the process, declared or not noreturn.
ENDING = ("abort", "exit", "_Exit")
# The C library's functions of memory that the scripts model: a replayed run
# calls them as they are (the addresses they give need not be the model's).
# With it, the functions that quelmar follows a body of (src/libmodels), which
# the replayed run calls as they are too.
FOLLOWED = ("strlen", "strnlen", "strcmp", "strncmp", "memcmp", "bcmp", "strcpy", "strncpy", "strcat",
            "strchr", "memchr", "abs", "labs", "llabs", "toupper", "tolower", "qsort", "bsearch")
LIBRARY = ("malloc", "calloc", "realloc", "free", "memcpy", "memmove", "memset") + FOLLOWED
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
    # Unwinding appends '#K' to the names of copies; the symbols write it '@'.
    return "".join(chr(b) if chr(b).isalnum() and b < 128 or chr(b) in "_." else "@" if chr(b) == "#" else "$%02x" % b
                   for b in data)


def translated(quelmar_args):
    """Whether the script of these options names the module as quelmar
    translated it (unwound, calls followed), not as it was given."""
    return any(a in TRANSLATED for a in quelmar_args)


def program_arguments(argv):
    """PROGRAM INCLUDE PREFIX [clang arguments and --opt=PASSES ...]
    [--quelmar ARGS ...], as the test scripts take them: the program, the
    include directory, the prefix of the files they make, clang's
    arguments, opt-19's pipelines and quelmar's arguments."""
    program, include, prefix = argv[:3]
    extra = argv[3:]
    flags = []
    if "--quelmar" in extra:
        at = extra.index("--quelmar")
        extra, flags = extra[:at], extra[at + 1:]
    passes = [e[len("--opt="):] for e in extra if e.startswith("--opt=")]
    extra = [e for e in extra if not e.startswith("--opt=")]
    return program, include, prefix, extra, passes, flags


def compile_program(program, include, ll, extra, passes):
    """The program compiled to textual IR at ll (clang-19 -O1 and extra),
    then each opt-19 pipeline of passes run over it in turn."""
    subprocess.run(["clang-19", "-O1", "-fno-discard-value-names", "-I", include, "-emit-llvm",
                    "-S", program, "-o", ll] + extra, check=True)
    for p in passes:
        subprocess.run(["opt-19", "-S", "-passes=" + p, ll, "-o", ll], check=True)


def without_marker_bodies(program, include, bc, names, clang_args):
    """The program compiled to bitcode at bc (clang-19 and clang_args) with
    the definitions of the functions quelmar takes as markers by name
    (names) deleted, as quelmar deletes them, so that the harness linked
    with it defines them: a marker is what its name says, not its body."""
    subprocess.run(["clang-19", "-w", "-I", include, "-emit-llvm", "-c", program, "-o", bc] + clang_args,
                   check=True)
    defined = subprocess.run(["llvm-nm-19", "--defined-only", "--just-symbol-name", bc],
                             capture_output=True, text=True, check=True).stdout.split()
    for name in names:
        if name in defined:
            subprocess.run(["llvm-extract-19", "--delete", "--func=" + name, bc, "-o", bc], check=True)
    return bc


def warn_names(args):
    """The functions whose calls are warns under quelmar's arguments."""
    return ["verif_warn"] + [n for n, k in marker_names(args).items() if k == "warn"]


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


def get_model(z3, script_text, workdir, keep=None):
    """'sat' and {symbol: value}, or the answer and None. With keep, z3's
    whole answer (sat and the values of every declared symbol, arrays too,
    as quelmar --explain reads them) is written to that path."""
    syms = [m.group(1) for m in DECLARE.finditer(script_text)]
    arrays = [m.group(1) for m in re.finditer(r"\(declare-fun (\S+) \(\) \(Array ", script_text)]
    markers = re.findall(r"\(define-fun ((?:warn|stop)_\d+) \(\) Bool", script_text)
    # The script's own (get-value ...) of its inputs gives way to this one.
    body = re.sub(r"\n\(get-value [^\n]*\n?$", "\n", script_text).rstrip()
    path = os.path.join(workdir, "model.smt2")
    with open(path, "w") as f:
        f.write("(set-option :produce-models true)\n" + body + "\n")
        if syms or markers or arrays:
            f.write("(get-value (%s))\n" % " ".join(syms + markers + arrays))
    r = subprocess.run([z3, "-smt2", path], capture_output=True, text=True, timeout=300)
    if keep:
        with open(keep, "w") as f:
            f.write(r.stdout)
    wanted = set(syms + markers)
    lines = r.stdout.split("\n", 1)
    if lines[0].strip() != "sat":
        return lines[0].strip() or r.stderr.strip(), None
    return "sat", {m.group(1): model_value(m.group(2)) for m in VALUE.finditer(lines[1] if len(lines) > 1 else "")
                   if m.group(1) in wanted}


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
        m = re.match(r"\((?:define|declare)-fun ((?:warn|stop)_\d+) \(\) Bool", line)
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


# What both replays add to the module: the markers print "warn" and
# "stop"; unreachable and a false llvm.assume print where the run ends and
# exit, since undefined behaviour ends a run and lli would go on.
RUN_ENDS = ('@__replay_warn = private constant [5 x i8] c"warn\\00"',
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
            "  call void @exit(i32 0)\n  unreachable\n}")


def stubbed_declaration(line):
    """A line of the module as the replayed copy has it: the markers'
    declarations dropped (the copy defines them), any other declaration a
    body that exits: other functions may call it, and lli resolves every
    symbol, but the replayed run never reaches it."""
    if re.match(r"declare .*@(verif_warn|verif_stop|verif_fail)\(", line):
        return None
    parts = header_parts(line) if line.startswith("declare ") else None
    if parts and not parts[1].startswith("llvm.") and parts[1] not in ("puts", "fflush", "exit") + LIBRARY:
        types = [leading_type(q) for q in parts[2]] + (["..."] if parts[3] else [])
        line = "define %s @%s(%s) {\n  call void @exit(i32 3)\n  unreachable\n}" % (
            parts[0], parts[1], ", ".join(types))
    return line


def named_kind(named, headers, callee, call_rest):
    """What quelmar takes a call of callee as by name ("warn", "stop",
    "assume"), or None; verif_assume only in its own shape."""
    kind = named.get(callee)
    if kind == "verif_assume":
        kind = "assume" if verif_assume_call(headers.get(callee), call_rest) else None
    return kind


def module_parts(text):
    """The lines of a module's text, a test of whether a call line is
    noreturn (by its attributes or its attribute groups), and each
    function's header line and parts by name."""
    lines = text.splitlines()
    groups = dict(re.findall(r"^attributes (#\d+) = \{(.*)\}", text, re.M))

    def noreturn(line):
        return is_noreturn(line, groups)

    headers = {}
    for line in lines:
        if line.startswith(("define ", "declare ")):
            parts = header_parts(line)
            if parts:
                headers[parts[1].strip('"')] = (line, parts)
    return lines, noreturn, headers


def replay(ll_path, smt2_path, function=None, z3="z3", lli="lli-19", workdir=None, quelmar_args=(), record=None,
           keep_model=None):
    """(reached, one line of report); quelmar_args are the arguments the
    script was written with. When the warn is reached and record is a dict,
    it is given what replay_original needs to run the program again: the
    function, its arguments and the calls the run made, in order."""
    with tempfile.TemporaryDirectory() as tmp:
        return _replay(ll_path, smt2_path, function, z3, lli, workdir or tmp, marker_names(quelmar_args), record,
                       keep_model)


def is_noreturn(line, groups):
    """Whether a call or a header says noreturn, itself or in its attribute
    groups (#N; a quoted name such as %"x#2" is none)."""
    line = re.sub(r'"[^"]*"', '""', line).split(";")[0]
    return "noreturn" in re.sub(r"#\d+", lambda m: groups.get(m.group(0), ""), line)


def is_cut_call(line, callee):
    """Whether a call is one of the cuts of an unwound module: a call of
    quelmar.cut (or of the next free name), marked !quelmar.cut."""
    return "!quelmar.cut " in line or callee == "quelmar.cut"


def _replay(ll_path, smt2_path, function, z3, lli, workdir, named, record, keep_model=None):
    script = open(smt2_path, encoding="utf-8").read()
    text = open(ll_path, encoding="utf-8").read()
    answer, model = get_model(z3, script, workdir, keep=keep_model)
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

    lines, noreturn, headers = module_parts(text)
    if function not in headers:
        return False, "replay: no function %s in %s" % (function, ll_path)
    fret, _, fparams, _ = headers[function][1]

    notes, shown = [], []
    calls = {}  # k -> (callee, result type, value or None, whether the stub ends the run)
    arguments = []  # the driver's instructions and arguments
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
            if m and is_cut_call(line, m.group(4).strip('"')):
                # A run beyond the bounds: it prints "cut" and ends.
                line = line[:m.start(4)] + "__replay_cut" + line[m.end(4):]
            elif m and not m.group(4).startswith("llvm.") and m.group(4).strip('"') not in MARKERS + LIBRARY:
                callee = m.group(4).strip('"')
                k = len(sites)
                kind = named_kind(named, headers, callee, line[m.end(4):])
                sites[k] = (callee, m.group(2)[1:] if m.group(2) else None, noreturn(line[m.end(4):]), kind)
                line = line[:m.start(4)] + "__replay_%d" % k + line[m.end(4):]
                line = line.replace("musttail call", "call")
        line = stubbed_declaration(line)
        if line is not None:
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
        calls[k] = (callee, ret, None, True)
        if ending or ends or noreturn(headers[callee][0]) or declared_ending:
            body += ["  call void @exit(i32 0)", "  unreachable"]
        elif ret == "void":
            calls[k] = (callee, ret, None, False)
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
            calls[k] = (callee, ret, value, False)
            if c is None:
                return None, "the result of call %d (@%s) is a pointer the model gives as %d" % (k, callee, value)
            body.append("  ret %s %s" % (ret, c))
        return ("define %s @__replay_%d(%s) {\n%s\n}" % (ret, k, ", ".join(types), "\n".join(body)),
                '@__replay_call%d = private constant [%d x i8] c"call %d\\00"' % (k, len(str(k)) + 6, k)), None

    def build(ending):
        del notes[:], shown[:], arguments[:]
        extra = list(RUN_ENDS) + [
            '@__replay_cutmsg = private constant [4 x i8] c"cut\00"',
            "define void @__replay_cut() {\n  call i32 @puts(ptr @__replay_cutmsg)\n"
            "  call i32 @fflush(ptr null)\n  call void @exit(i32 0)\n  unreachable\n}"]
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
        arguments[:] = [body, args]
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

    def keep(events):
        """The calls the run made, in order, for replay_original."""
        if record is not None:
            made = [calls[int(events[i + 1])] for i in range(len(events) - 1)
                    if events[i] == "call" and int(events[i + 1]) in calls]
            record.update(function=function, arguments=list(arguments), calls=made)

    def ends(events):
        """Where the run stopped counting: its first stop or cut."""
        return min([events.index(e) for e in ("stop", "cut") if e in events] or [None])

    result, err = run(None)
    if err:
        return False, "replay: cannot run (%s): %s" % (function, err)
    events, status = result
    crash = "" if status == 0 else ", then the run stops with status %d" % status
    if "end" in events:
        crash += ", the run ends at %s" % events[events.index("end") + 1].replace("-", " ")
    if "warn" in events and ends(events) is None:
        keep(events)
        return report(True, crash)
    # Calls print "call" and their number as two words. A cut after the
    # warn is left like a stop: an external call between them may end the
    # run.
    if "warn" in events and ends(events) is not None and events.index("warn") < ends(events):
        w, s = events.index("warn"), ends(events)
        between = [int(events[i + 1]) for i in range(w, s) if events[i] == "call"]
        if between:
            result, err = run(between[0])
            if err:
                return False, "replay: cannot run (%s): %s" % (function, err)
            if "warn" in result[0] and ends(result[0]) is None:
                keep(result[0])
                return report(True, ", the run ends in call %d (@%s)" % (between[0], sites[between[0]][0]))
    free = [m.group(1) for m in DECLARE.finditer(script) if m.group(1).startswith("f@%d@" % index)]
    if free:
        notes.append("the script leaves %d values unmodelled (%s)" % (len(free), ", ".join(free[:3])))
    return report(False, ": the run printed %s" % (" ".join(events) or "nothing"))


def replay_original(ll_path, record, lli="lli-19", workdir=None, quelmar_args=(), follow=False):
    """Runs the module ll_path (the program before quelmar unwound or inlined
    it) on the calls that a replayed run made (record, as replay fills it):
    the function is called with the same arguments, and the k-th call of
    each external function returns the value of the k-th call of it that
    the record holds (it ends the program where the record's call did).
    follow: the calls of functions with a body are made as the program
    makes them (--entry); otherwise, as in the script of one function, every
    call the function makes is replaced. Returns (reached, one line)."""
    with tempfile.TemporaryDirectory() as tmp:
        return _replay_original(ll_path, record, lli, workdir or tmp, marker_names(quelmar_args), follow)


def _replay_original(ll_path, record, lli, workdir, named, follow):
    function = record["function"]
    text = open(ll_path, encoding="utf-8").read()
    lines, noreturn, headers = module_parts(text)
    if function not in headers or not headers[function][0].startswith("define"):
        return False, "replay original: no function %s in %s" % (function, ll_path)
    recorded = {}
    for callee, ret, value, ends in record["calls"]:
        recorded.setdefault(callee, []).append((ret, value, ends))
    stubs = {}  # (callee, kind) -> number of its stub

    out = []
    inside = False
    for line in lines:
        if line.startswith("define "):
            parts = header_parts(line)
            inside = bool(parts) and (follow or parts[1].strip('"') == function)
        elif inside and line.startswith("}"):
            inside = False
        elif inside and line.strip() == "unreachable":
            out.append("  call void @__replay_end_unreachable()")
        elif inside and re.search(r"call void @llvm\.assume\(", line):
            line = line.replace("@llvm.assume(", "@__replay_assume(", 1)
        elif inside:
            m = re.match(r"(\s*)(?:(%%%s) = )?((?:tail |musttail |notail )?call .*?)@(%s)\(" % (NAME, NAME), line)
            callee = m.group(4).strip('"') if m else None
            if m and not callee.startswith("llvm.") and callee not in MARKERS + LIBRARY:
                kind = named_kind(named, headers, callee, line[m.end(4):])
                defined = callee in headers and headers[callee][0].startswith("define")
                if kind or not follow or not defined or callee in recorded:
                    k = stubs.setdefault((callee, kind, noreturn(line[m.end(4):])), len(stubs))
                    line = line[:m.start(4)] + "__orig_%d" % k + line[m.end(4):]
                    line = line.replace("musttail call", "call")
        line = stubbed_declaration(line)
        if line is not None:
            out.append(line)

    def zero(ty, body):
        c = constant(ty, 0, body, "z")
        return "ret void" if ty == "void" else "ret %s %s" % (ty, c)

    extra = list(RUN_ENDS) + ["@__replay_buffer = internal global [4096 x i8] zeroinitializer"]
    for name, decl in (("puts", "declare i32 @puts(ptr)"), ("fflush", "declare i32 @fflush(ptr)"),
                       ("exit", "declare void @exit(i32)")):
        if name not in headers:
            extra.append(decl)
    leave = ["  call void @exit(i32 0)", "  unreachable"]
    for (callee, kind, ends_here), k in stubs.items():
        ret, _, params, variadic = headers[callee][1]
        types = [leading_type(p) for p in params]
        ends = ends_here or noreturn(headers[callee][0]) or (
            callee in ENDING and headers[callee][0].startswith("declare"))
        body = []
        if kind == "assume":
            if not types or not re.fullmatch(r"i\d+|ptr", types[0]):
                return False, ("replay original: @%s is an assumption without an integer or pointer first "
                               "argument" % callee)
            body = ["  %%nonzero = icmp ne %s %%arg0, %s" % (types[0], "null" if types[0] == "ptr" else "0"),
                    "  br i1 %nonzero, label %holds, label %fails", "fails:",
                    "  call i32 @puts(ptr @__replay_false)", "  call i32 @fflush(ptr null)"] + leave + ["holds:"]
            body += leave if ends else ["  " + zero(ret, body)]
        elif kind in ("warn", "stop"):
            body = ["  call i32 @puts(ptr @__replay_%s)" % kind, "  call i32 @fflush(ptr null)"]
            body += leave if ends else ["  " + zero(ret, body)]
        else:
            # The k-th call returns the k-th value recorded; calls beyond the
            # record print "extra" and return zero.
            values = recorded.get(callee, [])
            extra.append("@__orig_count%d = internal global i32 0" % k)
            extra.append('@__orig_call%d = private constant [%d x i8] c"call %d\\00"' % (k, len(str(k)) + 6, k))
            extra.append('@__orig_extra%d = private constant [%d x i8] c"extra %d\\00"' % (k, len(str(k)) + 7, k))
            body = ["  %%n = load i32, ptr @__orig_count%d" % k, "  %n1 = add i32 %n, 1",
                    "  store i32 %%n1, ptr @__orig_count%d" % k,
                    "  switch i32 %%n, label %%beyond [%s]" % " ".join(
                        "i32 %d, label %%r%d" % (j, j) for j in range(len(values)))]
            for j, (vret, value, vends) in enumerate(values):
                body += ["r%d:" % j, "  call i32 @puts(ptr @__orig_call%d)" % k, "  call i32 @fflush(ptr null)"]
                if vends or ends:
                    body += leave
                elif ret == "void":
                    body.append("  ret void")
                else:
                    c = constant(ret, value, body, "r%d" % j)
                    if c is None:
                        return False, "replay original: the result of @%s is a pointer given as %d" % (callee, value)
                    body.append("  ret %s %s" % (ret, c))
            body += ["beyond:", "  call i32 @puts(ptr @__orig_extra%d)" % k, "  call i32 @fflush(ptr null)"]
            body += leave if ends else ["  " + zero(ret, body)]
        args = ["%s %%arg%d" % (t, j) for j, t in enumerate(types)] + (["..."] if variadic else [])
        extra.append("define %s @__orig_%d(%s) {\nentry:\n%s\n}" % (ret, k, ", ".join(args), "\n".join(body)))
    fret = headers[function][1][0]
    body, args = record["arguments"]
    call = "  call %s @%s(%s)" % (fret, function if re.fullmatch(r"[-\w.$]+", function) else '"%s"' % function,
                                  ", ".join(args))
    extra.append("define i32 @__replay_main() {\n%s\n%s\n  ret i32 0\n}" % ("\n".join(body), call))
    path = os.path.join(workdir, "original.ll")
    with open(path, "w") as f:
        f.write("\n".join(out + extra) + "\n")

    shown = []
    for callee, ret, value, ends in record["calls"]:
        shown.append("%s()%s%s" % (callee, "" if ret == "void" or ends else "=%d" % (value or 0),
                                   " ends the run" if ends else ""))
    try:
        r = subprocess.run([lli, "--entry-function=__replay_main", path], capture_output=True, text=True,
                           timeout=120)
    except subprocess.TimeoutExpired:
        return False, "replay original: warn NOT reached (%s): the run did not end" % ", ".join([function] + shown)
    if r.returncode != 0 and not r.stdout and r.stderr:
        return False, "replay original: cannot run (%s): lli-19 failed: %s" % (
            function, r.stderr.strip().splitlines()[0])
    events = r.stdout.split()
    notes = []
    names = {k: callee for (callee, _, _), k in stubs.items()}
    made = {}
    for i in range(len(events) - 1):
        if events[i] == "call":
            made[names[int(events[i + 1])]] = made.get(names[int(events[i + 1])], 0) + 1
        elif events[i] == "extra":
            notes.append("a call of %s beyond the record" % names[int(events[i + 1])])
    for callee, values in recorded.items():
        if made.get(callee, 0) != len(values):
            notes.append("%d of the %d recorded calls of %s made" % (made.get(callee, 0), len(values), callee))
    if r.returncode != 0:
        notes.append("the run stops with status %d" % r.returncode)
    reached = "warn" in events and "stop" not in events
    why = ("; " + "; ".join(notes)) if notes else ""
    printed = "" if reached else ": the run printed %s" % (" ".join(events) or "nothing")
    return reached, "replay original: warn %s (%s)%s%s" % ("reached" if reached else "NOT reached",
                                                          ", ".join([function] + shown), printed, why)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("module")
    p.add_argument("script")
    p.add_argument("--function")
    p.add_argument("--z3", default="z3")
    p.add_argument("--lli", default="lli-19")
    p.add_argument("--original", metavar="MODULE.ll",
                   help="after a run that reaches the warn, run this module (the program before quelmar "
                        "unwound or inlined it) on the calls that the run made")
    p.add_argument("--follow", action="store_true",
                   help="with --original: calls of functions with a body are made, as with --entry")
    p.add_argument("--quelmar", nargs=argparse.REMAINDER, default=[],
                   help="the arguments the script was written with")
    a = p.parse_args()
    record = {}
    reached, line = replay(a.module, a.script, a.function, a.z3, a.lli, quelmar_args=a.quelmar, record=record)
    print(line)
    if reached and a.original:
        reached, line = replay_original(a.original, record, a.lli, quelmar_args=a.quelmar, follow=a.follow)
        print(line)
    sys.exit(0 if reached else 1)


if __name__ == "__main__":
    main()
