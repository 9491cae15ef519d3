// Addresses as integers. p = &a[i] and q = &a[j] (i and j inputs guarded to
// 0..3) of an int array a, a long b and a char c, all locals: p < q exactly
// when i < j, q - p as integers is (j - i) * 4, p and b are aligned for
// their types, no two of the objects overlap, and an integer made back into
// a pointer reads what the object holds. The warn needs one of those to be
// false: no run reaches it. With -DBUG it needs p 8 bytes after q and the
// int 4 bytes after q, through an integer, to be 2: i == 2, j == 0. The
// verdicts say nothing of the addresses' values, which the replay cannot
// set. At -O1 clang folds part of this (alignment, the order of p and q);
// at -O0 every test is made on the addresses.
//
// Natively, every run with i and j from -1 to 4.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:4 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 36 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:4 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 1 runs, the first 2 0
// NATIVE-BUG-NEXT: 36 runs, 1 reach a warn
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
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=2, __VERIFIER_nondet_int()=0){{$}}
#include "verif.h"
#include <stdint.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
  int a[4] = {1, 2, 3, 4};
  long b = 5;
  char c = 6;
  int i = input(), j = input();
  if (i < 0 || i > 3 || j < 0 || j > 3)
    return 0;
  int *p = &a[i], *q = &a[j];
  uintptr_t ip = (uintptr_t)p, iq = (uintptr_t)q, ib = (uintptr_t)&b, ic = (uintptr_t)&c;
#ifdef BUG
  if (ip - iq == 8 && p > q && *(int *)(iq + 4) == 2)
#else
  if ((p < q) != (i < j) || iq - ip != (uintptr_t)(j - i) * sizeof(int) || ip % _Alignof(int) != 0 ||
      ib % _Alignof(long) != 0 || (ib + sizeof b > (uintptr_t)a && ib < (uintptr_t)(a + 4)) ||
      (ic >= ib && ic < ib + sizeof b) || (ic >= (uintptr_t)a && ic < (uintptr_t)(a + 4)) ||
      *(int *)(ip + 0) != i + 1 || *(long *)ib != 5)
#endif
    verif_warn();
  return 0;
}
