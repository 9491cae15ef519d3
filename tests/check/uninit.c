// What C leaves indeterminate is an input of the run, not LLVM's undef,
// which the optimiser may fold to whatever suits it: a local read before it
// is written (a scalar, an array, a struct's field, a large array that stays
// in memory) and a block from malloc. The REACH twin asks for the value
// zero, which a native run under -ftrivial-auto-var-init=zero has (and a
// first block from malloc, fresh from the system); the other twin asks that
// the value differ from itself, which no value does (and undef would).
// A local declared in a loop's body is indeterminate again at each pass
// (shape 6): the value a pass leaves in it is not the next pass's. A
// run through a local's indeterminate bytes cannot be replayed natively:
// the native runs under =zero stand for it.
// RUN: %twins -DSHAPE=1 --svcomp --no-replay --native -ftrivial-auto-var-init=zero,-ftrivial-auto-var-init=pattern | FileCheck %s
// RUN: %twins -DSHAPE=2 --svcomp --no-replay --native -ftrivial-auto-var-init=zero,-ftrivial-auto-var-init=pattern | FileCheck %s
// RUN: %twins -DSHAPE=3 --svcomp --no-replay --native -ftrivial-auto-var-init=zero,-ftrivial-auto-var-init=pattern | FileCheck %s
// RUN: %twins -DSHAPE=4 --svcomp --no-replay --native -ftrivial-auto-var-init=zero,-ftrivial-auto-var-init=pattern | FileCheck %s
// RUN: %twins -DSHAPE=5 --svcomp --no-replay | FileCheck %s
// RUN: %twins -DSHAPE=6 --svcomp --unwind 3 --no-replay --native -ftrivial-auto-var-init=pattern | FileCheck %s
// CHECK: twins: {{2|8}} verdicts as expected
#include <stdlib.h>

extern int __VERIFIER_nondet_int(void);
#ifdef NATIVE
extern void verif_warn();
void reach_error(void) { verif_warn(); }
#else
extern void reach_error(void);
#endif

struct pair {
  int set, unset;
};

int main(void) {
  int i = __VERIFIER_nondet_int();
  if (i < 0 || i > 3)
    return 0;
#if SHAPE == 1
  int v;
#elif SHAPE == 2
  int a[4];
  a[0] = 1;
  int v = a[i];
  if (i == 0)
    return 0;
#elif SHAPE == 3
  int a[200];
  a[0] = 1;
  int v = a[i * 50 + 1];
#elif SHAPE == 4
  struct pair p;
  p.set = 1;
  int v = p.unset;
#elif SHAPE == 5
  int *a = malloc(4 * sizeof(int));
  if (!a)
    return 0;
  int v = a[i];
#elif SHAPE == 6
  int v = 1;
  for (int k = 0; k < 2; k++) {
    int w;
    if (k == 1)
      v = w == 5;
    w = 5;
  }
#endif
#ifdef REACH
  if (v == 0)
#else
  if (v != v)
#endif
    reach_error();
  return 0;
}
