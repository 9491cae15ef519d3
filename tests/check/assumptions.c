// SV-COMP's ways of assuming: __VERIFIER_assume declared only, or defined
// in the program (its body does not matter: it is an assumption), and a
// helper of the program's own that aborts where its condition fails (a run
// ends at abort). The REACH twin assumes x != 3 and reaches the error at
// x == 2; the other assumes x != 2.
// RUN: %twins -DSHAPE=1 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=2 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=3 --svcomp | FileCheck %s
// CHECK: twins: {{2|8}} verdicts as expected
#include <stdlib.h>

extern int __VERIFIER_nondet_int(void);
#ifdef NATIVE
extern void verif_warn();
extern void verif_assume(int);
void reach_error(void) { verif_warn(); }
void __VERIFIER_assume(int c) { verif_assume(c); }
#else
extern void reach_error(void);
#if SHAPE == 2
void __VERIFIER_assume(int c) {
  if (!c)
    abort();
}
#else
extern void __VERIFIER_assume(int);
#endif
#endif

static void assume_abort_if_not(int c) {
  if (!c)
    abort();
}

#ifdef REACH
#define EXCLUDED 3
#else
#define EXCLUDED 2
#endif

int main(void) {
  int x = __VERIFIER_nondet_int();
#if SHAPE == 3
  assume_abort_if_not(x != EXCLUDED);
#else
  __VERIFIER_assume(x != EXCLUDED);
  (void)assume_abort_if_not;
#endif
  if (x == 2)
    reach_error();
  return 0;
}
