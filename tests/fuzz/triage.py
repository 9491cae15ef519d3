"""Sorts the inputs a fuzzing run saved into faults of quelmar's own code and
known faults of LLVM's readers, by the frame where each report starts.

usage: triage.py FUZZER ARTIFACT...

An allocation that fails or leaks, or a crash, whose first frame outside the
allocator, libc, the sanitizer runtimes and libFuzzer's own hooks (its report
of a malloc over the limit starts in them) lies in libLLVM, while quelmar
reads the input (readModule is on the stack) or has LLVM's verifier check
what the reader made of it (verifyModule under checkModule, with no other
frame of quelmar's above), is LLVM's (it is listed, with the input in hex
when small); anything else is quelmar's, makes the exit status 1, and is
listed with its stack, so that a run elsewhere shows where it failed. An
input that no longer fails is listed as fixed.
"""
import os
import re
import subprocess
import sys

IGNORED = re.compile(r"\b(malloc|calloc|realloc|operator new|__asan|__sanitizer|__interceptor|fuzzer::|libc\.so|libstdc\+\+)")


def verifier_fault(frames):
    """Whether the fault is in LLVM's verifier, called by checkModule, with
    no frame of quelmar's own between them."""
    ours = [i for i, f in enumerate(frames) if "quelmar::" in f]
    return bool(ours) and "quelmar::checkModule" in frames[ours[0]] and \
        any("llvm::verifyModule" in f for f in frames[:ours[0]])


fuzzer, artifacts = sys.argv[1], sys.argv[2:]
ours = 0
for artifact in artifacts:
    # Whole stacks also for allocations: the fast unwinder stops in libLLVM,
    # which has no frame pointers, before the caller is seen.
    env = dict(os.environ, ASAN_OPTIONS="fast_unwind_on_malloc=0",
               LSAN_OPTIONS="fast_unwind_on_malloc=0:" + os.environ.get("LSAN_OPTIONS", ""))
    r = subprocess.run([fuzzer, artifact], capture_output=True, text=True, errors="replace",
                       env=env)
    frames = [l for l in r.stderr.splitlines() if re.match(r"\s+#\d+ ", l)]
    first = next((f for f in frames if not IGNORED.search(f)), "")
    kind = next((l.strip() for l in r.stderr.splitlines()
                 if "ERROR:" in l or "out-of-memory" in l or "ALARM" in l), "no report")
    data = open(artifact, "rb").read()
    if r.returncode == 0:
        print("FIXED: %s does not fail any more" % artifact)
    elif "libLLVM" in first and (any("quelmar::readModule" in f for f in frames)
                                 or verifier_fault(frames)):
        print("LLVM: %s\n  %s\n  at %s" % (artifact, kind, first.strip()))
        if len(data) <= 96:
            print("  input: %s" % data.hex())
    else:
        ours += 1
        print("QUELMAR: %s\n  %s\n  at %s" % (artifact, kind, first.strip() or "?"))
        for f in frames[:16]:
            print("    " + f.strip())
        if len(data) <= 96:
            print("  input: %s" % data.hex())
print("%d inputs, %d in quelmar's code" % (len(artifacts), ours))
sys.exit(1 if ours else 0)
