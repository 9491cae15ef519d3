"""Compiles a C program, translates it with --smt2 and solves the script.

usage: verdict.py PROGRAM.c INCLUDE_DIR OUTPUT_PREFIX [clang options...]
                  [--quelmar quelmar options...]

The program is compiled with clang-19 -O1 -fno-discard-value-names (plus
the clang options given; --opt=PASSES among them runs opt-19 -passes=PASSES
on the compiled module, as after -O0 -Xclang -disable-O0-optnone), and
translated with quelmar --smt2 (plus the options after --quelmar). The
module must still hold a call of verif_warn, or of a function that the
options take as a warn, unless the program says "NO-WARN-CALL": clang may
delete a warn call it proves unreachable, and the verdict would then test
nothing. Prints what solve.py prints; after a sat
verdict, z3's model is replayed as a run of the module (replay.py, told
the quelmar options) and its line is printed, and the run must reach the
warn.

When the options unwind loops or follow calls (--unwind, --unwind-loop,
--entry, --svcomp), the script's symbols name the module as translated:
quelmar also writes it (--prepared OUTPUT_PREFIX.prepared.ll), and that is
the module replayed. The run is then checked on the program itself: the
compiled module, loops and calls as they are, runs under lli-19 with each
external function returning, call after call, the values the replayed run
gave it, and it too must reach the warn ("replay original: ..."). With
--unwind-check the question is whether a run goes beyond the bounds: the
verdict is printed, and after a sat the cuts that z3's model reaches
("cuts reached: cut_<k>@...").

The script is written in each form (--solver z3, the default, to
OUTPUT_PREFIX.smt2, and --solver cvc5 to OUTPUT_PREFIX.cvc5.smt2): each
solver must give both the same answer, and after a sat the run of each
form's model must replay, its harness too; the lines of the forms after the
first go to standard error ("form cvc5: replay: ...").

Every sat of the warn question is also explained by quelmar itself: z3's
answer to the replay's (get-value ...) of every declared symbol goes to
quelmar --explain with the same flags, and the
harness it writes (--harness) is compiled with the program at -O0 and at
-O1 (with the clang options given) and run: each run must reach the warn
(status 1 and the harness's line). Its lines go to standard error
("harness -O0: warn reached", or NOT reached with what the run printed),
and a run that does not reach the warn fails the verdict.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import replay  # noqa: E402
import solve  # noqa: E402

program, include, prefix, extra, passes, flags = replay.program_arguments(sys.argv[1:])
warns = replay.warn_names(flags)
ll, smt2 = prefix + ".ll", prefix + ".smt2"
replay.compile_program(program, include, ll, extra, passes)
text = open(ll, encoding="utf-8").read()
if "NO-WARN-CALL" not in open(program, encoding="utf-8").read():
    calls = [l for l in text.splitlines()
             if any(" @%s(" % w in l for w in warns) and " call " in l]
    if not calls:
        print("the compiled module holds no call of %s" % " or ".join(warns))
        sys.exit(1)
follow = "--entry" in flags or "--svcomp" in flags
prepared = prefix + ".prepared.ll"
translated = replay.translated(flags)
FORMS = ("z3", "cvc5")


def script_of(form):
    return smt2 if form == FORMS[0] else "%s.%s.smt2" % (prefix, form)


def flags_of(form):
    return flags + ["--solver", form]


for form in FORMS:
    subprocess.run(["quelmar", "--smt2", ll, "-o", script_of(form)] + flags_of(form) +
                   (["--prepared", prepared] if translated and form == FORMS[0] else []), check=True)
answer = solve.verdict([script_of(form) for form in FORMS])
if answer == "sat" and "--unwind-check" in flags:
    with tempfile.TemporaryDirectory() as tmp:
        _, model = replay.get_model("z3", open(smt2, encoding="utf-8").read(), tmp)
    print("cuts reached: %s" % " ".join(sorted(s for s, v in (model or {}).items() if s.startswith("cut_") and v)))
    sys.exit(0)


def harness_replay(form, model):
    """Explains z3's model of the form's script with quelmar and runs the
    harness it writes with the program, at -O0 and -O1; True when both runs
    reach the warn."""
    harness, run = "%s.%s.harness.c" % (prefix, form), "%s.%s.run" % (prefix, form)
    e = subprocess.run(["quelmar", "--smt2", ll] + flags_of(form) + ["--explain", model, "--harness", harness,
                                                                     "-o", run],
                       capture_output=True, text=True)
    if e.returncode != 0:
        sys.stderr.write("harness: quelmar --explain failed (status %d): %s" % (e.returncode, e.stderr))
        return False
    confirmed = True
    for level in ("-O0", "-O1"):
        exe = prefix + ".replay" + level
        bc = replay.without_marker_bodies(program, include, exe + ".bc", list(replay.marker_names(flags)),
                                          extra + [level])
        c = subprocess.run(["clang-19", "-w", bc, harness, "-o", exe, level, "-lm"], capture_output=True, text=True)
        if c.returncode != 0:
            sys.stderr.write("harness %s: does not compile: %s" % (level, c.stderr))
            confirmed = False
            continue
        try:
            x = subprocess.run([exe], capture_output=True, text=True, timeout=60)
            reached = x.returncode == 1 and "quelmar harness: warn reached" in x.stdout
            how = "status %d, %s" % (x.returncode, x.stdout.strip().replace("\n", "; ") or "no output")
        except subprocess.TimeoutExpired:
            reached, how = False, "the run does not end"
        sys.stderr.write("harness %s: warn %s\n" % (level, "reached" if reached else "NOT reached (%s)" % how))
        confirmed &= reached
    return confirmed


if answer == "sat":
    record = {}
    reached, line = replay.replay(prepared if translated else ll, smt2, quelmar_args=flags, record=record,
                                  keep_model=prefix + ".model")
    print(line)
    confirmed = harness_replay(FORMS[0], prefix + ".model")
    if reached and translated:
        reached, line = replay.replay_original(ll, record, quelmar_args=flags, follow=follow)
        print(line)
    for form in FORMS[1:]:
        model = "%s.%s.model" % (prefix, form)
        sys.stderr.write("form %s:\n" % form)
        ok, line = replay.replay(prepared if translated else ll, script_of(form), quelmar_args=flags, record={},
                                 keep_model=model)
        sys.stderr.write("form %s: %s\n" % (form, line))
        reached &= ok
        confirmed &= harness_replay(form, model)
    sys.exit(0 if reached and confirmed else 1)
sys.exit(0 if answer else 1)
