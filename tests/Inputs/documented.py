"""Checks that a document describes every option that some --help texts
print: each '--option' of the texts must appear in the document as a word
of its own ('--unwind' is not found in '--unwind-check').

usage: documented.py DOC HELP...   (exit status 1, naming what is missing)
"""
import re
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z0-9][a-z0-9-]*[a-z0-9]")


def options(text):
    return set(OPTION.findall(text))


def main():
    doc_path, helps = sys.argv[1], sys.argv[2:]
    with open(doc_path, encoding="utf-8") as f:
        doc = f.read()
    described = options(doc)
    listed = set()
    for path in helps:
        with open(path, encoding="utf-8") as f:
            found = options(f.read())
        if not found:
            sys.exit("documented.py: %s lists no option" % path)
        listed |= found
    missing = sorted(listed - described)
    for o in missing:
        sys.stderr.write("documented.py: %s does not describe %s\n" % (doc_path, o))
    if missing:
        sys.exit(1)
    print("documented: %d options" % len(listed))


if __name__ == "__main__":
    main()
