// Kept out of the suite (lit does not look into Inputs): z3 4.8.12 does
// not answer the --horn clauses of the safe program within 60 s (-T:60);
// the invariants are s == 3*i, then s == 3*(i - t) with s >= 0, in 32
// bits. (sequence.c counts by ones, and z3 answers it.) The twin (-DBUG)
// is answered unsafe at once. Move the file back up, with the paths of its
// RUN lines, when a z3 answers it.
//
// Two loops in sequence: the first counts i passes (up to an input n, or
// an input of 0) and adds 3 to s in each, so s == 3*i; the second takes 3
// from s while s > 0 (or until an input of 0) and counts t, so s == 3*(i -
// t) >= 0 and t <= i after it. With -DBUG the second loop takes 2: from s
// == 3 it makes two passes, t == 2 > i == 1.
//
// Natively, every run with n from -1 to 3 and the exit inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 199 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 4 inputs: 8 runs, the first 1 -1 -1 -1
// NATIVE-BUG: 671 runs, 472 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// UNSAFE: z3 horn: unsafe
//
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: {{.*}}cut_{{[0-9]+}}@loop@main@{{.*}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int();
  int i = 0, s = 0;
  while (i < n && __VERIFIER_nondet_int()) {
    i++;
    s += 3;
  }
  int t = 0;
  while (s > 0 && __VERIFIER_nondet_int()) {
#ifdef BUG
    s -= 2;
#else
    s -= 3;
#endif
    t++;
  }
  if (t > i)
    verif_warn();
  return 0;
}
