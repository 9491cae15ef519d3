"""Interrupts a long translation with a signal once its output file exists,
and checks that the process died of that signal and left no output file.

usage: interrupt.py [--ignored] SIGNAL quelmar-arguments... (with -o FILE)

With --ignored, the process starts with the signal ignored, as a background
job of a shell does: then the signal must change nothing, and the run ends
with status 0 and its output.
"""
import os
import signal
import subprocess
import sys
import time

ignored = sys.argv[1] == "--ignored"
if ignored:
    del sys.argv[1]
sig = getattr(signal, "SIG" + sys.argv[1])
args = sys.argv[2:]
out = args[args.index("-o") + 1]
if os.path.exists(out):
    os.remove(out)


def dispositions():
    signal.signal(sig, signal.SIG_IGN if ignored else signal.SIG_DFL)


p = subprocess.Popen(["quelmar"] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                     preexec_fn=dispositions)
deadline = time.time() + 60
while not os.path.exists(out) and p.poll() is None and time.time() < deadline:
    time.sleep(0.002)
if p.poll() is not None:
    print("finished before the signal: status %d" % p.returncode)
    sys.exit(1)
p.send_signal(sig)
status = p.wait()
print("status %d, output %s" % (status, "present" if os.path.exists(out) else "removed"))
if ignored:
    sys.exit(0 if status == 0 and os.path.exists(out) else 1)
sys.exit(0 if status == -sig and not os.path.exists(out) else 1)
