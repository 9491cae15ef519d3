// The checks' warns and floating point in the step. With
// --check-overflow, x += 2 (nsw) wraps after 2^30 passes: a run reaches
// that warn (so no K makes the step unsat), though no bound a test could
// ask covers it. The product of x with inputs between 0.25 and 0.5 never
// grows above 1 from 1, and x <= 1 after a pass is 1-inductive: the step
// is unsat from K=1, on z3 and cvc5 (QF_BVFP).
// RUN: %python %inputs/induction.py %s %S/../../../include %t.ovf -DOVERFLOW --ks 0,1,3 --quelmar --svcomp --check-overflow | FileCheck --match-full-lines --check-prefix=OVERFLOW %s
// OVERFLOW:      K=0: z3 sat, cvc5 sat
// OVERFLOW-NEXT: K=1: z3 sat, cvc5 sat
// OVERFLOW-NEXT: K=3: z3 sat, cvc5 sat
// RUN: %python %inputs/induction.py %s %S/../../../include %t.float --ks 0,1,2 --quelmar --svcomp | FileCheck --match-full-lines --check-prefix=FLOAT %s
// RUN: FileCheck --check-prefix=LOGIC --input-file=%t.float.k1.smt2 %s
// FLOAT:      K=0: z3 sat, cvc5 sat
// FLOAT-NEXT: K=1: z3 unsat, cvc5 unsat
// FLOAT-NEXT: K=2: z3 unsat, cvc5 unsat
// LOGIC: (set-logic QF_BVFP)
#include "verif.h"
int __VERIFIER_nondet_int(void);
float __VERIFIER_nondet_float(void);
#ifdef OVERFLOW
int main(void) {
  int x = 0;
  while (__VERIFIER_nondet_int())
    x += 2;
  return x;
}
#else
int main(void) {
  float x = 1.0f;
  while (__VERIFIER_nondet_int()) {
    float y = __VERIFIER_nondet_float();
    if (y > 0.25f && y < 0.5f)
      x = x * y;
    if (x > 1.0f)
      verif_warn();
  }
  return 0;
}
#endif
