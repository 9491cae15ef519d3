"""Writes a function whose N dependent additions decide a branch.

usage: chain.py N
"""
import sys

n = int(sys.argv[1])
lines = ["define i32 @f(i32 %b) {", "entry:"]
last = "%b"
for k in range(n):
    lines.append("  %%v%d = add nsw i32 %s, 1" % (k, last))
    last = "%%v%d" % k
lines += ["  %%c = icmp eq i32 %s, 7" % last, "  br i1 %c, label %w, label %e",
          "w:", "  call void (...) @verif_warn()", "  ret i32 0",
          "e:", "  ret i32 1", "}", "declare void @verif_warn(...)"]
print("\n".join(lines))
