// A loop over an input-sized range: i counts the passes, at most an input
// n (the inputs may stop it earlier), and s the nonzero inputs read in
// them, so s <= i <= n after the loop (the invariant s <= i, i < n at the
// header). With -DBUG the loop may go on while i <= n, and a run with n
// >= 0 may leave it with i == n + 1.
//
// Natively, every run with n from -1 to 4 and the inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:4 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 1866 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:4 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 6 runs, the first 0 -1 -1
// NATIVE-BUG: 11196 runs, 9330 reach a warn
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
#ifdef BUG
  while (i <= n && __VERIFIER_nondet_int()) {
#else
  while (i < n && __VERIFIER_nondet_int()) {
#endif
    s += __VERIFIER_nondet_int() != 0;
    i++;
  }
  if (s > i || (n >= 0 && i > n))
    verif_warn();
  return 0;
}
