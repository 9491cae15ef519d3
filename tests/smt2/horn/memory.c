// A loop whose state is partly in memory: the global g (seen from outside,
// so it stays in memory) goes up by one and the local x, through a
// pointer, by two on each pass, as many passes as the inputs ask; x == 2g
// after the loop. The predicate carries g's bytes, which bytes hold
// poison and which were written, with x. With -DBUG the third pass adds
// one more to x: a run of three passes reaches the warn.
//
// Natively, every run with the exit inputs from 0 to 1, each in a process of
// its own (g is a global).
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --fork 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 10 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --fork 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 4 inputs: 1 runs, the first 1 1 1 0
// NATIVE-BUG: 10 runs, 7 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// SAFE: (declare-fun inv_{{[0-9]+}} ({{.*}}(Array (_ BitVec 64) (_ BitVec 8)){{.*}}) Bool)
// UNSAFE: z3 horn: unsafe
//
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
#include "verif.h"
int __VERIFIER_nondet_int(void);
int g;
static void bump(int *p, int by) { *p += by; }
int main(void) {
  int x = 0;
  while (__VERIFIER_nondet_int()) {
#ifdef BUG
    bump(&x, g == 2 ? 3 : 2);
#else
    bump(&x, 2);
#endif
    g++;
  }
  if (x != 2 * g)
    verif_warn();
  return 0;
}
