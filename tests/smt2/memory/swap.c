// swap(p, q) exchanges *p and *q through pointers (noinline: the array
// escapes into it at -O1; --entry main inlines it). Three inputs are sorted
// by three swaps, then v[i] and v[j] (inputs guarded to 0..2, possibly the
// same element) are swapped and swapped back: the array stays sorted, and
// the warn, which needs it unsorted, is reached by no run. With -DBUG the
// second swap is left out: sat, with i != j and v[i] != v[j].
//
// Natively, every run with values from 0 to 2 and i and j from -1 to 3.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 0:2 0:2 0:2 -1:3 -1:3 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 675 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all 0:2 0:2 0:2 -1:3 -1:3 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 5 inputs: 108 runs, the first 0 0 1 0 2
// NATIVE-BUG-NEXT: 675 runs, 108 reach a warn
//
// At -O0 the loop that reads the values arrives at its test 4 times.
// RUN: %verdict --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()={{[012]}}, __VERIFIER_nondet_int()={{[012]}}){{$}}
#include "verif.h"
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
__attribute__((noinline)) static void swap(int *p, int *q) {
  int t = *p;
  *p = *q;
  *q = t;
}
int main(void) {
  int v[3];
  for (int k = 0; k < 3; k++)
    v[k] = input();
  if (v[0] > v[1])
    swap(&v[0], &v[1]);
  if (v[1] > v[2])
    swap(&v[1], &v[2]);
  if (v[0] > v[1])
    swap(&v[0], &v[1]);
  int i = input(), j = input();
  if (i < 0 || i > 2 || j < 0 || j > 2)
    return 0;
  swap(&v[i], &v[j]);
#ifndef BUG
  swap(&v[j], &v[i]);
#endif
  if (v[0] > v[1] || v[1] > v[2])
    verif_warn();
  return 0;
}
