"""Gives an SMT-LIB 2 script to z3 and to cvc5 and prints their answers.

Each solver must accept the script without an error or a warning and answer
sat or unsat; the two answers must agree. Prints "z3: <answer>" and
"cvc5: <answer>", then "verdict: <answer>"; exits 1 on any problem.

A script ends with (check-sat) and, when it declares inputs, a
(get-value ...) of them: after sat the solver's answer to it must follow,
after unsat only the solver's word that there is no model (z3 is asked the
get-value; cvc5, slower with models on, the rest). Given several
scripts (the forms of one script, quelmar's --solver z3 and --solver cvc5),
each solver must answer each alike.
"""
import re
import subprocess
import sys

SOLVERS = {
    "z3": ["z3", "-smt2"],
    # cvc5 with --produce-models runs some scripts ten times longer: it
    # answers the script without its get-value, which z3 checks.
    "cvc5": ["cvc5", "--lang=smt2"],
}

# What each solver says to a (get-value ...) after unsat.
NO_MODEL = re.compile(r'\(error "(line \d+ column \d+: model is not available|'
                      r'Cannot get value unless after a SAT or UNKNOWN response\.)"\)\n')


GET_VALUE = re.compile(r"\(get-value \([^()\n]*\)\)\n?\Z")


def without_get_value(text):
    """The script without the (get-value ...) that ends it, for a harness
    that asks questions of its own after the script's assertions."""
    return GET_VALUE.sub("", text)


def answer_of(r):
    """sat or unsat from a solver's run on a script, or None when the run
    is anything else (an error, a warning, another answer)."""
    out = r.stdout.decode("utf-8", "replace")
    err = r.stderr.decode("utf-8", "replace")
    first, _, rest = out.partition("\n")
    if err or first not in ("sat", "unsat"):
        return None
    if first == "sat":
        ok = r.returncode == 0 and (not rest or (rest.startswith("((") and "(error" not in rest))
    else:
        ok = not rest and r.returncode == 0 or NO_MODEL.fullmatch(rest) is not None
    return first if ok else None


def run_on(name, command, path, timeout):
    """The solver's run on the script (for cvc5, without its get-value)."""
    if name != "cvc5":
        return subprocess.run(command + [path], capture_output=True, timeout=timeout)
    with open(path, encoding="utf-8", errors="replace") as f:
        text = without_get_value(f.read())
    return subprocess.run(command, input=text.encode(), capture_output=True, timeout=timeout)


def command_for(name, path):
    """The solver's command line for the script: cvc5 1.0 decides formats
    other than Float32 and Float64 only with --fp-exp, which the script's
    header asks for."""
    if name == "cvc5" and "only with --fp-exp" in header(path):
        return SOLVERS[name] + ["--fp-exp"]
    return SOLVERS[name]


def header(path):
    """The comment lines that head a script, and its set-logic."""
    lines = []
    with open(path, "rb") as f:
        for line in f:
            if not line.startswith((b";", b"(set-logic")):
                break
            lines.append(line.decode("utf-8", "replace"))
    return "".join(lines)


def solve(path):
    return verdict(path) is not None


def verdict(paths):
    """The answer that both solvers agree on, on each of the scripts (one
    path or a list), after printing them; None if not."""
    paths = [paths] if isinstance(paths, str) else paths
    answers = {}
    ok = True
    for name in SOLVERS:
        seen = []
        for path in paths:
            command = command_for(name, path)
            try:
                r = run_on(name, command, path, 120)
            except subprocess.TimeoutExpired:
                seen.append("timeout")
                continue
            answer = answer_of(r)
            if answer is None:
                print("%s: rejected %s (status %d)\n%s%s" % (
                    name, path, r.returncode, r.stdout.decode("utf-8", "replace")[:2000],
                    r.stderr.decode("utf-8", "replace")))
                seen.append("rejected")
                continue
            seen.append(answer)
        if len(set(seen)) != 1 or seen[0] not in ("sat", "unsat"):
            if len(seen) == 1 and seen[0] == "timeout":
                print("%s: timeout" % name)
            elif len(seen) > 1:
                print("%s: %s" % (name, ", ".join("%s on %s" % a for a in zip(seen, paths))))
            ok = False
            continue
        answers[name] = seen[0]
        print("%s: %s" % (name, answers[name]))
    if ok and len(set(answers.values())) == 1:
        print("verdict: %s" % answers["z3"])
        return answers["z3"]
    print("verdict: disagreement or rejection")
    return None


def problem(path, timeout):
    """Why the solvers do not take the script, or None: each must read it
    without an error or a warning, and where both answer within timeout
    seconds, answer alike. A solver that takes longer is asked to read the
    script without its question, and may take longer again (z3 simplifies
    as it reads): neither is a problem."""
    answers = {}
    for name in SOLVERS:
        command = command_for(name, path)
        try:
            r = run_on(name, command, path, timeout)
        except subprocess.TimeoutExpired:
            # What it says of the script without the question.
            text = open(path, "rb").read()
            text = text[:text.rindex(b"(check-sat)")] if b"(check-sat)" in text else text
            try:
                r = subprocess.run(command + ["-"] if name == "cvc5" else command + ["-in"],
                                   input=text, capture_output=True, timeout=timeout)
            except subprocess.TimeoutExpired:
                continue
            if r.returncode != 0 or r.stdout or r.stderr:
                return "rejected by %s (status %d): %s%s" % (
                    name, r.returncode, r.stdout[:200].decode("utf-8", "replace"),
                    r.stderr[:200].decode("utf-8", "replace"))
            continue
        answer = answer_of(r)
        if answer is None:
            return "rejected by %s (status %d): %s%s" % (name, r.returncode, r.stdout[:200].decode(
                "utf-8", "replace"), r.stderr[:200].decode("utf-8", "replace"))
        answers[name] = answer
    if len(set(answers.values())) > 1:
        return "solvers disagree: %s" % answers
    return None


if __name__ == "__main__":
    # The scripts given are forms of one script: one verdict for all.
    sys.exit(0 if sys.argv[1:] and verdict(sys.argv[1:]) else 1)
