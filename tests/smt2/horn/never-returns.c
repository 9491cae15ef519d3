// A warn after a call that never returns: up(n) calls itself with n + 1
// and adds an input to its result, and returns only for n < 0, which a
// run from n >= 0 never reaches (n + 1 overflows first: poison, and the
// branch on it ends the run). So the warn after the call is never reached;
// the summary of up holds only of calls that returned. With -DBUG a warn
// before the call is reached by every run with n >= 0.
//
// Natively the run never returns (the stack overflows: a crash) and
// reaches no warn; the twin's warn comes before the crash.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: not --crash %t.exe 0 > %t.out
// RUN: FileCheck --allow-empty --check-prefix=NATIVE --input-file=%t.out %s
// NATIVE-NOT: warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: not --crash %t.bug.exe 0 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefixes=SAFE,SUMMARY %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefixes=SAFE,SUMMARY %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,SUMMARY %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,SUMMARY %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
// SUMMARY: ; sum@up: {{.*}}
//
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 2 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@call@up{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int up(int n) {
  if (__VERIFIER_nondet_int() == 12345 && n < 0)
    return 0;
  return up(n + 1) + __VERIFIER_nondet_int();
}
int main(void) {
  int n = __VERIFIER_nondet_int();
  if (n < 0)
    return 0;
#ifdef BUG
  verif_warn();
#endif
  up(n);
  verif_warn();
  return 0;
}
