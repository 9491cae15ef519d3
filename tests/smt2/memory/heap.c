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
//
// The loops make 3 passes (with -DSIZE up to 4): at -O0 their tests are
// reached once more.
// RUN: %cases
// CASES: inputs: --all 3:5 3:5 3:5 -1:3
// CASES: quelmar: --entry main --unwind 4
// CASES: levels: O1 O0
// CASE: | native => 135 runs, 0 reach a warn | unsat
// CASE: -DBUG | native => warn after 4 inputs: 9 runs, the first 3 3 4 2; 135 runs, 9 reach a warn | sat => (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=4, __VERIFIER_nondet_int()=2)
// CASE: -DREALLOC | native => 135 runs, 0 reach a warn | unsat
// CASE: -DREALLOC -DBUG | native => warn after 4 inputs: 9 runs, the first 3 3 4 2; 135 runs, 9 reach a warn | sat => (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=4, __VERIFIER_nondet_int()=2)
// CASES: inputs: --all 0:5 3:5 3:5 3:5 3:5 -1:4
// CASES: quelmar: --entry main --unwind 5
// CASE: -DSIZE | native => 605 runs, 0 reach a warn | unsat
// CASE: -DSIZE -DBUG | native => warn after 6 inputs: 27 runs, the first 4 3 3 3 4 3; 605 runs, 27 reach a warn | sat => (main, __VERIFIER_nondet_int()={{[1-4]}}, {{(__VERIFIER_nondet_int\(\)=[0-9]+, )*}}__VERIFIER_nondet_int()=4, __VERIFIER_nondet_int()={{[0-3]}})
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
