// A warn inside a recursive function, at a depth: walk(n, k) calls itself
// with n - 1 and k + 1 until n is 0, and reads an input after each call
// (so the calls are not tail calls), for n up to 5: k reaches n - 1 at
// most, so k == 5 never holds and the program is safe. The Horn clauses
// say which arguments of a call lead to a warn (err@walk) and carry that
// to the caller. With -DBUG the warn asks for k == 4, which n == 5 reaches
// four calls deep.
//
// Natively, every run with n from -1 to 7 and the other inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:7 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 367 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:7 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 243 runs, the first 5
// NATIVE-BUG-NEXT: 367 runs, 243 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefixes=SAFE,SUMMARY %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefixes=SAFE,SUMMARY %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,SUMMARY %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,SUMMARY %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
// SUMMARY: ; sum@walk: {{.*}}
// SUMMARY: ; err@walk: {{.*}}
//
// The bounded script: --unwind 5 finds the twin's warn; at --unwind 4 the
// program's is not found, and a run goes beyond the bound.
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 5 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@call@walk{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
#ifdef BUG
#define TARGET 4
#else
#define TARGET 5
#endif
void walk(int n, int k) {
  if (n <= 0)
    return;
  if (k == TARGET)
    verif_warn();
  walk(n - 1, k + 1);
  __VERIFIER_nondet_int();
}
int main(void) {
  int n = __VERIFIER_nondet_int();
  if (n < 0 || n > 5)
    return 0;
  walk(n, 0);
  return 0;
}
