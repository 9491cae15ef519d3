// A warn, then a loop that never ends: the run with x == 12 reaches the
// warn and no stop, and goes on for ever. The bounded question drops it at
// every bound (the run goes beyond the bound after its warn, and a cut
// ends a run as a stop does), so the step at K also asks for runs of at
// most K+1 passes from the start: it is sat at every K, on z3 and cvc5,
// and no combination of the two questions says safe.
// RUN: %python %inputs/induction.py %s %S/../../../include %t --ks 0,1,3 --quelmar --svcomp | FileCheck --match-full-lines --check-prefix=STEP %s
// STEP:      K=0: z3 sat, cvc5 sat
// STEP-NEXT: K=1: z3 sat, cvc5 sat
// STEP-NEXT: K=3: z3 sat, cvc5 sat
// RUN: clang-19 -O1 -fno-discard-value-names -w -I %S/../../../include -emit-llvm -S %s -o %t.ll
// RUN: quelmar --smt2 --svcomp --unwind 1 %t.ll -o %t.u1.smt2
// RUN: quelmar --smt2 --svcomp --unwind 3 %t.ll -o %t.u3.smt2
// RUN: z3 -memory:3000 -T:20 %t.u1.smt2 | FileCheck --check-prefix=BOUNDED %s
// RUN: z3 -memory:3000 -T:20 %t.u3.smt2 | FileCheck --check-prefix=BOUNDED %s
// BOUNDED: {{^unsat$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  unsigned x = __VERIFIER_nondet_int();
  if (x == 12)
    verif_warn();
  for (;;)
    x = x * 3 + 1;
}
