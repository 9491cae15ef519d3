// Heap blocks: p from malloc, n ints from inputs, q from calloc, n zeros;
// i (an input guarded to 0..n-1) sets q[i] = p[i] + 1, p is freed, and the
// sum of q is then q[i], the other elements being the zeros of calloc: the
// warn, which needs another sum, is reached by no run. With -DBUG it needs
// the sum 5 with i == n - 1: p[n - 1] == 4. n is 3, or with -DSIZE an input
// from 1 to 4 (blocks of a size known only in the run); -DREALLOC grows q
// by two ints with realloc before the sum, which keeps its elements (and
// may move it).
//
// Natively, every run with the ints from 3 to 5 and i from -1 to 3 (with
// -DSIZE n from 0 to 5 first, i up to 4).
// RUN: for v in "" "-DREALLOC"; do \
// RUN:   echo "case $v:"; \
// RUN:   clang-19 -O1 -I %S/../../../include -Dmain=program $v %s %inputs/native.c -o %t.exe && \
// RUN:   %t.exe --all 3:5 3:5 3:5 -1:3; \
// RUN:   clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG $v %s %inputs/native.c -o %t.exe && \
// RUN:   %t.exe --all 3:5 3:5 3:5 -1:3; \
// RUN: done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE:      case :
// NATIVE-NEXT: 135 runs, 0 reach a warn
// NATIVE-NEXT: warn after 4 inputs: 9 runs, the first 3 3 4 2
// NATIVE-NEXT: 135 runs, 9 reach a warn
// NATIVE-NEXT: case -DREALLOC:
// NATIVE-NEXT: 135 runs, 0 reach a warn
// NATIVE-NEXT: warn after 4 inputs: 9 runs, the first 3 3 4 2
// NATIVE-NEXT: 135 runs, 9 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DSIZE %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 0:5 3:5 3:5 3:5 3:5 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE-SIZE %s
// NATIVE-SIZE: 605 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DSIZE -DBUG %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 0:5 3:5 3:5 3:5 3:5 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE-SIZE-BUG %s
// NATIVE-SIZE-BUG: warn after 6 inputs: 27 runs, the first 4 3 3 3 4 3
// NATIVE-SIZE-BUG-NEXT: 605 runs, 27 reach a warn
//
// The loops make 3 passes (with -DSIZE up to 4): at -O0 their tests are
// reached once more.
// RUN: %verdict --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DREALLOC --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DREALLOC -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DREALLOC -DBUG --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DREALLOC -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DSIZE --quelmar --entry main --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DSIZE -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DSIZE -DBUG --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT-SIZE %s
// RUN: %verdict -DSIZE -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT-SIZE %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=4, __VERIFIER_nondet_int()=2){{$}}
// SAT-SIZE: verdict: sat
// SAT-SIZE-NEXT: replay: warn reached (main, {{.*}})
// SAT-SIZE-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()={{[1-4]}}, {{(__VERIFIER_nondet_int\(\)=[0-9]+, )*}}__VERIFIER_nondet_int()=4, __VERIFIER_nondet_int()={{[0-3]}}){{$}}
#include "verif.h"
#include <stdlib.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
#ifdef SIZE
  int n = input();
  if (n < 1 || n > 4)
    return 0;
#else
  const int n = 3;
#endif
  int *p = malloc(n * sizeof(int));
  int *q = calloc(n, sizeof(int));
  for (int k = 0; k < n; k++)
    p[k] = input();
  int i = input();
  if (i < 0 || i >= n) {
    free(p);
    free(q);
    return 0;
  }
  q[i] = p[i] + 1;
  free(p);
#ifdef REALLOC
  q = realloc(q, (n + 2) * sizeof(int));
  q[n] = 100;
  q[n + 1] = 100;
#endif
  int s = 0;
  for (int k = 0; k < n; k++)
    s += q[k];
#ifdef BUG
  if (s == 5 && i == n - 1)
#else
  if (s != q[i])
#endif
    verif_warn();
  free(q);
  return 0;
}
