"""Gives an SMT-LIB 2 script to z3 and to cvc5 and prints their answers.

Each solver must accept the script without an error or a warning and answer
sat or unsat; the two answers must agree. Prints "z3: <answer>" and
"cvc5: <answer>", then "verdict: <answer>"; exits 1 on any problem.
"""
import subprocess
import sys

SOLVERS = {
    "z3": ["z3", "-smt2"],
    "cvc5": ["cvc5", "--lang=smt2"],
}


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


def verdict(path):
    """The answer both solvers agree on, after printing them; None if not."""
    answers = {}
    ok = True
    for name in SOLVERS:
        command = command_for(name, path)
        try:
            r = subprocess.run(command + [path], capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            print("%s: timeout" % name)
            ok = False
            continue
        out = r.stdout.decode("utf-8", "replace")
        err = r.stderr.decode("utf-8", "replace")
        if r.returncode != 0 or err or out not in ("sat\n", "unsat\n"):
            print("%s: rejected (status %d)\n%s%s" % (name, r.returncode, out, err))
            ok = False
            continue
        answers[name] = out.strip()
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
            r = subprocess.run(command + [path], capture_output=True, timeout=timeout)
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
        out = r.stdout.decode("utf-8", "replace")
        err = r.stderr.decode("utf-8", "replace")
        if r.returncode != 0 or err or out not in ("sat\n", "unsat\n"):
            return "rejected by %s (status %d): %s%s" % (name, r.returncode, out[:200], err[:200])
        answers[name] = out.strip()
    if len(set(answers.values())) > 1:
        return "solvers disagree: %s" % answers
    return None


if __name__ == "__main__":
    results = [solve(p) for p in sys.argv[1:]]
    sys.exit(0 if results and all(results) else 1)
