// Kept out of the suite (lit does not look into Inputs): z3 4.8.12 does
// not answer the --horn clauses of the safe program within 60 s (-T:60);
// the invariant is 0 <= s <= 3*i with i <= 1000. (assume.c takes x from 0
// to 1 and asks s <= i, and z3 answers it.) The twin (-DBUG) is answered
// unsafe at once. Move the file back up, with the paths of its RUN lines,
// when a z3 answers it.
//
// An assumption inside the loop: each of the n passes (n assumed at most
// 1000) reads x, assumed from 0 to 3, and adds it to s; 0 <= s <= 3*i holds
// (and i <= 1000, so 3*i does not overflow). With -DBUG the assumption
// leaves out x >= 0, and one negative input makes s < 0.
//
// Natively, every run with n from -1 to 3 and the inputs from -2 to 4 (a
// value outside the assumption ends the run where it is assumed).
// RUN: clang-19 -O1 -I %S/../../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:3 -2:4 -2:4 -2:4 -2:4 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 167 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:3 -2:4 -2:4 -2:4 -2:4 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 2 runs, the first 1 -2
// NATIVE-BUG: 311 runs, 68 reach a warn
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
// CUT-NEXT: cuts reached: cut_0@loop@main@while.body{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int();
  verif_assume(n <= 1000);
  int s = 0, i = 0;
  while (i < n) {
    int x = __VERIFIER_nondet_int();
#ifdef BUG
    verif_assume(x <= 3);
#else
    verif_assume(x >= 0 && x <= 3);
#endif
    s += x;
    i++;
  }
  if (s < 0 || s > 3 * i)
    verif_warn();
  return 0;
}
