// Recursion that no bound covers: depth(n) calls itself n times (n an
// input) and adds 0 or 1 on the way back, after the call, so clang leaves
// the recursion as it is. 0 <= depth(n) <= n for n >= 0: the Horn clauses
// summarize the calls of depth (a predicate over its argument and result)
// instead of following them to a depth. With -DBUG each return adds 1 or
// 2, and depth(1) may be 2.
//
// Natively, every run with n from -1 to 5 and the inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:5 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 365 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:5 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 2 runs, the first 1 -1
// NATIVE-BUG: 365 runs, 358 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefixes=SAFE,SUMMARY %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefixes=SAFE,SUMMARY %s
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefixes=SAFE,SUMMARY %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,SUMMARY %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,SUMMARY %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,SUMMARY %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
// SUMMARY: ; sum@depth: a call of 'depth' {{.*}}
//
// The bounded script at --unwind 4 follows four calls deep: the twin's warn
// is found; the program's is not, and a run goes beyond the bound.
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@call@depth{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int depth(int n) {
  if (n <= 0)
    return 0;
  int r = depth(n - 1);
#ifdef BUG
  return r + (__VERIFIER_nondet_int() ? 2 : 1);
#else
  return r + (__VERIFIER_nondet_int() != 0);
#endif
}
int main(void) {
  int n = __VERIFIER_nondet_int();
  int d = depth(n);
  if (d < 0 || (n >= 0 && d > n))
    verif_warn();
  return 0;
}
