// An assumption inside the loop: each pass (up to an input n, or an input
// of 0) reads x, assumed 0 or 1, and adds it to s, so 0 <= s <= i after
// the loop. With -DBUG the assumption leaves out x >= 0, and one negative
// input makes s < 0.
//
// Natively, every run with n from -1 to 3, the exit inputs from -1 to 1
// and the values of x from -2 to 2 (a value outside the assumption ends
// the run where it is assumed).
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:3 -1:1 -2:2 -1:1 -2:2 -1:1 -2:2 -1:1 -2:2 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 275 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:3 -1:1 -2:2 -1:1 -2:2 -1:1 -2:2 -1:1 -2:2 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 4 runs, the first 1 -1 -2
// NATIVE-BUG: 835 runs, 444 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// At -O0 with mem2reg, the loops test first and keep their shape as written.
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
//
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@{{[a-z.]+}}{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int();
  int s = 0, i = 0;
  while (i < n && __VERIFIER_nondet_int()) {
    int x = __VERIFIER_nondet_int();
#ifdef BUG
    verif_assume(x <= 1);
#else
    verif_assume(x >= 0 && x <= 1);
#endif
    s += x;
    i++;
  }
  if (s < 0 || s > i)
    verif_warn();
  return 0;
}
