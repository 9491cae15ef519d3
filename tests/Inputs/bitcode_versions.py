"""Writes two variants of a valid bitcode file that claim to come from a
newer LLVM: one whose identification block names a newer epoch, and one
whose module block has a newer version record.

usage: bitcode_versions.py VALID.bc NEWER_EPOCH.bc NEWER_VERSION.bc
"""
import sys

valid = open(sys.argv[1], "rb").read()
assert valid[:4] == b"BC\xc0\xde", "raw bitcode expected"


def bits_of(data):
    return [(byte >> k) & 1 for byte in data for k in range(8)]


def bytes_of(bits):
    bits = bits + [0] * (-len(bits) % 32)
    return bytes(sum(b << k for k, b in enumerate(bits[i:i + 8])) for i in range(0, len(bits), 8))


def emit(bits, value, width):
    bits.extend((value >> k) & 1 for k in range(width))


def vbr(bits, value, width):
    top = 1 << (width - 1)
    while value >= top:
        emit(bits, (value & (top - 1)) | top, width)
        value >>= width - 1
    emit(bits, value, width)


# The identification block comes first: ENTER_SUBBLOCK, id, abbrev width,
# alignment, then its length in 32-bit words.
words = int.from_bytes(valid[8:12], "little")
rest = valid[12 + 4 * words:]

# A new identification block: the producer string and epoch 1.
ident = []
producer = b"LLVM99.0.0"
emit(ident, 3, 5), vbr(ident, 1, 6), vbr(ident, len(producer), 6)
for c in producer:
    vbr(ident, c, 6)
emit(ident, 3, 5), vbr(ident, 2, 6), vbr(ident, 1, 6), vbr(ident, 1, 6)
emit(ident, 0, 5)  # END_BLOCK
body = bytes_of(ident)
header = []
emit(header, 1, 2), vbr(header, 13, 8), vbr(header, 5, 4)
open(sys.argv[2], "wb").write(b"BC\xc0\xde" + bytes_of(header) +
                              (len(body) // 4).to_bytes(4, "little") + body + rest)

# The module block's first record is its version, unabbreviated: abbrev id
# 3 (3 bits), code 1, one operand, the version (6-bit VBRs), right after
# the block's 32-bit length. Make the version 3.
bits = bits_of(valid)
start = (12 + 4 * words) * 8 + 32 + 32  # block header word, length word
assert bits[start:start + 3] == [1, 1, 0], "unabbreviated version record expected"
op = start + 3 + 6 + 6
value = sum(b << k for k, b in enumerate(bits[op:op + 6]))
assert value == 2, "module version 2 expected"
bits[op:op + 6] = [(3 >> k) & 1 for k in range(6)]
open(sys.argv[3], "wb").write(bytes_of(bits))
