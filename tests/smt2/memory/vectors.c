// Sixteen inputs, each 0 or 1 (else the run returns), and three loops that
// -O2 vectorises: s sums 3 * a[i] (vector adds, a reduction), c counts the
// a[i] > 0 (vector compares), b[i] = a[i] + 1 as bytes (vector stores);
// w is b[8..15] read as one long (little-endian: b[8] is its lowest byte).
// The warn needs s == 3 * 17 with c == 5: at most 16 inputs are 1, no run
// reaches it. With -DBUG it needs s == 15 and c == 5 (five inputs are 1),
// b[8] == 2 (a[8] is 1) and b[15] == 1 (a[15] is 0): C(14, 4) = 1001 runs.
//
// Natively, every run with inputs from 0 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 65536 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 16 inputs: 1001 runs, the first 0 0 0 0 0 0 0 0 1 0 0 1 1 1 1 0
// NATIVE-BUG-NEXT: 65536 runs, 1001 reach a warn
//
// At -O2 (vectors: the module must hold some, and the script must be
// exact) and at -O1 (none), the same verdicts. (At -O0 the solvers do not
// finish within their time.)
// RUN: clang-19 -O2 -I %S/../../../include -S -emit-llvm %s -o - | grep -c ' x i32>' | FileCheck --check-prefix=VECTORS %s
// VECTORS: {{[1-9][0-9]*}}
// RUN: %verdict -O2 --quelmar --entry main --unwind 17 | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -O2 -DBUG --quelmar --entry main --unwind 17 | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict --quelmar --entry main --unwind 17 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main --unwind 17 | FileCheck --check-prefix=SAT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}})
#include "verif.h"
int __VERIFIER_nondet_int(void);
#define N 16
int main(void) {
  int a[N];
  for (int i = 0; i < N; i++)
    a[i] = __VERIFIER_nondet_int();
  for (int i = 0; i < N; i++)
    if (a[i] < 0 || a[i] > 1)
      return 0;
  int s = 0, c = 0;
  unsigned char b[N];
  for (int i = 0; i < N; i++) {
    s += a[i] * 3;
    c += a[i] > 0;
    b[i] = (unsigned char)(a[i] + 1);
  }
  unsigned long w;
  __builtin_memcpy(&w, b + 8, 8);
#ifdef BUG
#define S (3 * 5)
#else
#define S (3 * 17)
#endif
  if (s == S && c == 5 && (w & 0xff) == 2 && (w >> 56) == 1)
    verif_warn();
  return 0;
}
