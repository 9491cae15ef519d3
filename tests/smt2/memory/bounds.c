// Four ints from inputs, then an index i from an input, out of bounds when
// i < 0 or i > 3. The warn needs v == 7 with i out of bounds. With -DGUARD
// v is a[i] only for i in bounds and 7 otherwise: sat (the contents are
// anything). Without the guard v is a[i] for every i: a load outside the
// array is undefined behaviour, which ends the run before the warn, so no
// run reaches it; with --check-memory that load is a warn of its own, reached.
// The array is a local, a heap block (-DHEAP, from malloc) or a global
// (-DGLOBAL).
//
// Natively, built with -fsanitize=address, each run in a process of its
// own: the run that reads out of bounds stops there (crash). The ranges
// keep i next to the array, where the sanitizer sees the access: on both
// sides of a local and a heap block, after a global (nothing guards the
// bytes before it).
// The verdict at -O1 and -O0, following main's calls with its loop unwound
// 5 times; with --check-memory, the script alone (the load is a warn).
// RUN: %cases
// CASES: native: -O1 -fsanitize=address
// CASES: quelmar: --entry main --unwind 5
// CASES: levels: O1 O0
// CASE: | native --fork 6:8 6:8 6:8 6:8 -1:4 => 486 runs, 0 reach a warn; 162 runs end in a crash | crash 6 6 6 6 4 => stack-buffer-overflow | unsat | script --entry main --unwind 5 --check-memory => sat
// CASE: -DGUARD | native --fork 6:8 6:8 6:8 6:8 -1:4 => warn after 5 inputs: 162 runs, the first 6 6 6 6 -1; 486 runs, 162 reach a warn | sat => (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]])
// CASE: -DHEAP | native --fork 6:8 6:8 6:8 6:8 -1:4 => 486 runs, 0 reach a warn; 162 runs end in a crash | crash 6 6 6 6 4 => heap-buffer-overflow | unsat | script --entry main --unwind 5 --check-memory => sat
// CASE: -DHEAP -DGUARD | native --fork 6:8 6:8 6:8 6:8 -1:4 => warn after 5 inputs: 162 runs, the first 6 6 6 6 -1; 486 runs, 162 reach a warn | sat => (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]])
// CASE: -DGLOBAL | native --fork 6:8 6:8 6:8 6:8 0:5 => 486 runs, 0 reach a warn; 162 runs end in a crash | crash 6 6 6 6 4 => global-buffer-overflow | unsat | script --entry main --unwind 5 --check-memory => sat
// CASE: -DGLOBAL -DGUARD | native --fork 6:8 6:8 6:8 6:8 0:5 => warn after 5 inputs: 162 runs, the first 6 6 6 6 4; 486 runs, 162 reach a warn | sat => (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]])
#include "verif.h"
#include <stdlib.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
#ifdef GLOBAL
int a[4];
#endif
int main(void) {
#if defined(HEAP)
  int *a = malloc(4 * sizeof(int));
#elif !defined(GLOBAL)
  int a[4];
#endif
  for (int k = 0; k < 4; k++)
    a[k] = input();
  int i = input();
#ifdef GUARD
  int v = i >= 0 && i < 4 ? a[i] : 7;
#else
  int v = a[i];
#endif
  if (v == 7 && (i < 0 || i > 3))
    verif_warn();
  return 0;
}
