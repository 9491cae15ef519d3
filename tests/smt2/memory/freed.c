// What ends a run on the heap. p is a block of two ints from malloc, both
// 7, and the input c == 1 selects a fault: each case makes it only then.
//   CASE=1: a read of p[c & 1] after p was freed;
//   CASE=2: a second free of p;
//   CASE=3: free of a local's address;
//   CASE=4: free of p + 1, inside the block;
//   CASE=5: free(NULL), which does nothing: no fault.
// The warn needs v == 7 (v is p[c & 1], read after the fault in CASE=1 and
// before it otherwise) with c == 1: the fault, undefined behaviour, ends the
// run before it in cases 1 to 4, so no run reaches it; in case 5 the run
// with c == 1 does. With -DBUG it needs c == 0 instead, which every case
// reaches.
//
// Natively, built with -fsanitize=address, each run in a process of its
// own: the sanitizer stops the run at each fault (the runs with c == 1 in
// cases 1 to 4 crash), and names the fault (lit has it abort). The verdict
// at -O1 and at -O0, following main's calls; each sat replayed.
// RUN: %cases
// CASES: native: -O1 -fsanitize=address
// CASES: inputs: --fork -1:2
// CASES: quelmar: --entry main
// CASES: levels: O1 O0
// CASE: -DCASE=1 | native => 4 runs, 0 reach a warn; 1 runs end in a crash | crash 1 => heap-use-after-free on address | unsat
// CASE: -DCASE=1 -DBUG | native => warn after 1 inputs: 1 runs, the first 0; 4 runs, 1 reach a warn; 1 runs end in a crash | sat => (main, __VERIFIER_nondet_int()=0)
// CASE: -DCASE=2 | native => 4 runs, 0 reach a warn; 1 runs end in a crash | crash 1 => attempting double-free on | unsat
// CASE: -DCASE=2 -DBUG | native => warn after 1 inputs: 1 runs, the first 0; 4 runs, 1 reach a warn; 1 runs end in a crash | sat => (main, __VERIFIER_nondet_int()=0)
// CASE: -DCASE=3 | native => 4 runs, 0 reach a warn; 1 runs end in a crash | crash 1 => attempting free on address which was not malloc | unsat
// CASE: -DCASE=3 -DBUG | native => warn after 1 inputs: 1 runs, the first 0; 4 runs, 1 reach a warn; 1 runs end in a crash | sat => (main, __VERIFIER_nondet_int()=0)
// CASE: -DCASE=4 | native => 4 runs, 0 reach a warn; 1 runs end in a crash | crash 1 => attempting free on address which was not malloc | unsat
// CASE: -DCASE=4 -DBUG | native => warn after 1 inputs: 1 runs, the first 0; 4 runs, 1 reach a warn; 1 runs end in a crash | sat => (main, __VERIFIER_nondet_int()=0)
// CASE: -DCASE=5 | native => warn after 1 inputs: 1 runs, the first 1; 4 runs, 1 reach a warn | sat => (main, __VERIFIER_nondet_int()=1)
// CASE: -DCASE=5 -DBUG | native => warn after 1 inputs: 1 runs, the first 0; 4 runs, 1 reach a warn | sat => (main, __VERIFIER_nondet_int()=0)
#include "verif.h"
#include <stdlib.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
  int *p = malloc(2 * sizeof(int));
  int local = 7;
  p[0] = p[1] = 7;
  int c = input();
#if CASE == 1
  if (c == 1)
    free(p);
  int v = p[c & 1];
#else
  int v = p[c & 1];
#if CASE == 2
  if (c == 1)
    free(p);
  free(p);
#elif CASE == 3
  free(c == 1 ? &local : p);
#elif CASE == 4
  free(c == 1 ? p + 1 : p);
#elif CASE == 5
  free(c == 1 ? NULL : p);
#endif
#endif
#ifdef BUG
  if (v == 7 && c == 0)
#else
  if (v == 7 && c == 1)
#endif
    verif_warn();
  return 0;
}
