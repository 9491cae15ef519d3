"""A C program and its twin through quelmar-check, as a user runs it, at
each optimisation level, with the expected verdicts taken from native runs.

usage: twins.py PROGRAM INCLUDE_DIR WORK_DIR [--levels O0,O1,...]
                [--ranges LO:HI,LO:HI,...] [--safe VERDICT]
                [--native FLAGS,FLAGS,...] [--no-replay]
                [options for clang and quelmar-check ...]

The program is compiled twice: as it stands (the twin that must not reach
its error) and with -DREACH (the twin that must). Each twin is first run
natively (tests/Inputs/native.c, built with -DNATIVE so that the program's
error function tells native.c that it was called: the program defines what
NATIVE changes), over every input sequence of the ranges (--fork): the
REACH twin must reach the error on some run and the other on none, or the
test itself is wrong. --native gives the clang flags of each native build
(comma-separated builds, blanks between flags; default: one build with
none): the REACH twin must reach the error in one of them at least, the
other in none. With --no-replay a VIOLATION of the REACH twin needs no
confirmed replay (a run that reads indeterminate memory cannot be replayed:
its native runs under --native stand for it). Then quelmar-check with the options, --replay and
each level of --levels (default O0,O1,O2,O3): the REACH twin must answer
VIOLATION with the replay confirmed, the other SAFE (or the verdict
--safe names, such as UNKNOWN for a program whose runs quelmar does not
wholly follow). One line per level and twin, then "twins: N verdicts as
expected", or what differed and exit status 1.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main(argv):
    program, include, work = argv[:3]
    levels, ranges, safe, natives, options = ["O0", "O1", "O2", "O3"], ["0:3"], "SAFE", [""], []
    rest = argv[3:]
    replay = "--no-replay" not in rest
    rest = [r for r in rest if r != "--no-replay"]
    i = 0
    while i < len(rest):
        if rest[i] in ("--levels", "--ranges", "--safe", "--native") and i + 1 < len(rest):
            value = rest[i + 1]
            if rest[i] == "--native":
                natives = value.split(",")
            elif rest[i] == "--levels":
                levels = value.split(",")
            elif rest[i] == "--ranges":
                ranges = value.split(",")
            else:
                safe = value
            i += 2
            continue
        options.append(rest[i])
        i += 1
    os.makedirs(work, exist_ok=True)
    clang_options = [o for o in options if o.startswith(("-D", "-m", "-I"))]
    wrong = []
    count = 0
    for reach in (False, True):
        twin = "reach" if reach else "safe"
        defines = ["-DREACH"] if reach else []
        reached, native = False, ""
        for k, flags in enumerate(natives):
            exe = os.path.join(work, "%s.native%d" % (twin, k))
            subprocess.run(["clang-19", "-O0", "-w", "-I", include, "-DNATIVE", "-Dmain=program"] + defines +
                           flags.split() + clang_options + [program, os.path.join(HERE, "native.c"), "-o", exe],
                           check=True)
            out = subprocess.run([exe, "--fork"] + ranges, capture_output=True, text=True).stdout
            summary = [l for l in out.splitlines() if " reach a warn" in l]
            reached |= bool(summary) and not summary[-1].split(", ")[-1].startswith("0 ")
            native += "%s: %s; " % (flags or "native", out.strip().replace("\n", "; "))
        if reached != reach:
            print("native: the %s twin %s: %s" % (twin, "reaches no warn" if reach else "reaches a warn",
                                                 native))
            return 1
        for level in levels:
            count += 1
            r = subprocess.run(["quelmar-check", program, "-" + level, "--replay", "--timeout", "60"] + defines +
                               options, capture_output=True, text=True)
            lines = r.stdout.splitlines()
            verdict = lines[0].split(":")[0].split(" ")[0] if lines else "(nothing)"
            confirmed = any(l.startswith("replay: confirmed") for l in lines)
            expected = "VIOLATION" if reach else safe
            good = verdict == expected and (confirmed or not reach or not replay)
            line = "%s %s: %s%s" % (level, twin, verdict, " (replay confirmed)" if confirmed else "")
            print(line)
            if not good:
                wrong.append("%s, expected %s; quelmar-check said: %s" % (
                    line, expected, (r.stdout + r.stderr).strip().replace("\n", " | ")))
    if wrong:
        print("\n".join(["NOT AS EXPECTED: " + w for w in wrong]))
        return 1
    print("twins: %d verdicts as expected" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
