"""What a check left behind: the processes whose ids a file lists (one a
line) that still run, and the files under a directory.

usage: left.py PIDS DIR

A process that has ended but whose parent has not yet collected it (a
zombie) has ended all the same; the processes are given up to ten seconds
to end. Prints "processes left: N" and "files left: N" (their names
follow).
"""
import os
import sys
import time


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    return state not in ("Z", "X")


def main(pids_file, directory):
    try:
        with open(pids_file) as f:
            pids = [int(line) for line in f if line.strip()]
    except OSError:
        pids = []
    deadline = time.monotonic() + 10
    left = [p for p in pids if running(p)]
    while left and time.monotonic() < deadline:
        time.sleep(0.1)
        left = [p for p in left if running(p)]
    print("processes left: %d of %d" % (len(left), len(pids)))
    files = sorted(os.path.join(root, name)[len(directory) + 1:]
                   for root, dirs, names in os.walk(directory) for name in names + dirs)
    print("files left: %d" % len(files))
    for name in files:
        print("  " + name)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
