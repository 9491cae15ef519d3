// An array of four T, {10, 20, 30, 40}, indexed by inputs i and j that are
// guarded to 0..3: a[i] = x, then a[j] is read. The warn needs a[j] == x
// with j != i and x > 40: the store to a[i] leaves a[j] as it was, at most
// 40, so no run reaches it. With -DBUG it needs x == 30 instead: j == 2 and
// any other i. The array is a local (initialised by a memcpy from a
// constant global, or at -O1 for char by one store), or with -DGLOBAL a
// global with that initialiser, which --entry main starts the run with; T
// is int, char or long (elements of 4, 1 and 8 bytes).
//
// Natively, every run with i and j from -1 to 4 and x from 0 to 50, each in
// a process of its own (the global keeps its contents).
//
// At -O1 and at -O0 (every local in memory), the same verdicts.
// RUN: %cases
// CASES: inputs: --fork -1:4 -1:4 0:50
// CASES: quelmar: --entry main
// CASES: levels: O1 O0
// CASE: | native => 836 runs, 0 reach a warn | unsat
// CASE: -DBUG | native => warn after 3 inputs: 3 runs, the first 0 2 30; 836 runs, 3 reach a warn | sat => (main, __VERIFIER_nondet_int()={{[013]}}, __VERIFIER_nondet_int()=2, __VERIFIER_nondet_int()=30)
// CASE: -DGLOBAL | native => 836 runs, 0 reach a warn | unsat
// CASE: -DGLOBAL -DBUG | native => warn after 3 inputs: 3 runs, the first 0 2 30; 836 runs, 3 reach a warn | sat => (main, __VERIFIER_nondet_int()={{[013]}}, __VERIFIER_nondet_int()=2, __VERIFIER_nondet_int()=30)
// CASE: -DT=char | native => 836 runs, 0 reach a warn | unsat
// CASE: -DT=char -DBUG | native => warn after 3 inputs: 3 runs, the first 0 2 30; 836 runs, 3 reach a warn | sat => (main, __VERIFIER_nondet_int()={{[013]}}, __VERIFIER_nondet_int()=2, __VERIFIER_nondet_int()=30)
// CASE: -DT=long -DGLOBAL | native => 836 runs, 0 reach a warn | unsat
// CASE: -DT=long -DGLOBAL -DBUG | native => warn after 3 inputs: 3 runs, the first 0 2 30; 836 runs, 3 reach a warn | sat => (main, __VERIFIER_nondet_int()={{[013]}}, __VERIFIER_nondet_int()=2, __VERIFIER_nondet_int()=30)
#include "verif.h"
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
#ifndef T
#define T int
#endif
#ifdef GLOBAL
T a[4] = {10, 20, 30, 40};
#endif
int main(void) {
#ifndef GLOBAL
  T a[4] = {10, 20, 30, 40};
#endif
  int i = input(), j = input();
  if (i < 0 || i > 3 || j < 0 || j > 3)
    return 0;
  int x = input();
  a[i] = x;
#ifdef BUG
  if (a[j] == x && i != j && x == 30)
#else
  if (a[j] == x && i != j && x > 40)
#endif
    verif_warn();
  return 0;
}
