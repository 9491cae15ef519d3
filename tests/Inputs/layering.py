"""The stages of src/ include only the stages they build on.

usage: layering.py SRC_DIR

Each folder of SRC_DIR is a stage (a subfolder belongs to its folder's
stage); a quoted #include of another stage's header must name a stage that
the table below lets it build on, as its CMake library links. Prints
"layering: N includes of M files as the stages allow", or each include
that crosses the layers the wrong way and exit status 1.
"""
import os
import re
import sys

# What each stage may include, besides itself.
BUILDS_ON = {
    "support": [],
    "prepare": ["support"],
    "smt1": ["prepare", "support"],
    "smt2": ["prepare", "support"],
    "horn": ["smt2", "prepare", "support"],
    "explain": ["smt2", "prepare", "support"],
    "driver": ["explain", "horn", "smt2", "smt1", "prepare", "support"],
}


def main(src):
    wrong, count, files = [], 0, 0
    for root, _, names in os.walk(src):
        rel = os.path.relpath(root, src)
        if rel == ".":
            continue
        stage = rel.split(os.sep)[0]
        if stage not in BUILDS_ON:
            wrong.append("%s: a folder that is no stage" % rel)
            continue
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            files += 1
            path = os.path.join(root, name)
            with open(path) as f:
                for number, line in enumerate(f, 1):
                    m = re.match(r'\s*#include "([^"]+)"', line)
                    if not m or "/" not in m.group(1):
                        continue
                    other = m.group(1).split("/")[0]
                    if other not in BUILDS_ON:
                        continue  # LLVM's headers, and the build's own
                    count += 1
                    if other != stage and other not in BUILDS_ON[stage]:
                        wrong.append("%s:%d: %s includes %s" % (os.path.relpath(path, src), number, stage, m.group(1)))
    for w in wrong:
        print("layering: " + w)
    if wrong:
        return 1
    print("layering: %d includes of %d files as the stages allow" % (count, files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
