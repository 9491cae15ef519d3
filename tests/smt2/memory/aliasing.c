// Aliasing decided by an input c: p = c ? &a : &b, q = c > 1 ? &a : &b, so
// p and q are the same object for c == 0 (b) and c > 1 (a), different ones
// otherwise. *p = 5, then *q += 1: *p is 6 when p == q and 5 when not, which
// the warn denies (pointers compared exactly): no run reaches it. With
// -DBUG the warn needs a == b with p != q: c == 1 or c < 0, a is 5, and b
// was 4 (a negative c shows as its unsigned value).
//
// Natively, every run with a and b from 3 to 7 and c from -1 to 3.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 3:7 3:7 -1:3 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 125 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all 3:7 3:7 -1:3 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 10 runs, the first 3 4 -1
// NATIVE-BUG-NEXT: 125 runs, 10 reach a warn
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=4, __VERIFIER_nondet_int()={{(1|[1-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9])}}){{$}}
#include "verif.h"
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
  int a = input(), b = input();
  int c = input();
  int *p = c ? &a : &b;
  int *q = c > 1 ? &a : &b;
  *p = 5;
  *q += 1;
#ifdef BUG
  if (a == b && p != q)
#else
  if (*p != (p == q ? 6 : 5))
#endif
    verif_warn();
  return 0;
}
