// --check-memory: each access outside every live object is a warn of its
// own (mem_k), so that memory-safety questions are reachability questions.
// Each case is a program whose answer is known from its text: OOB writes
// a[i] for i up to 4 into int a[4] (a[4] is out of bounds), UAF reads a
// freed block, DOUBLE frees one twice, NULLDEREF writes through a pointer
// that is null when the input is 0. Each has a safe twin (-DSAFE) whose
// accesses all stay in live objects: unsat. No case has a verif_warn.
// Built at -O0 (every local in memory), where clang keeps the frees and
// accesses that -O1 would fold away.
// RUN: rm -rf %t && mkdir %t
// RUN: for c in OOB UAF DOUBLE NULLDEREF; do \
// RUN:   for v in BUG SAFE; do \
// RUN:     clang-19 -O0 -Xclang -disable-O0-optnone -I %S/../../../include -D$c -D$v -emit-llvm -S %s -o %t/$c-$v.ll && \
// RUN:     quelmar --smt2 --entry main --check-memory %t/$c-$v.ll -o %t/$c-$v.smt2 && \
// RUN:     echo "$c $v $(%solve %t/$c-$v.smt2 | sed -n 's/^verdict: //p')"; \
// RUN:   done; \
// RUN: done | FileCheck --match-full-lines %s
// CHECK:OOB BUG sat
// CHECK-NEXT:OOB SAFE unsat
// CHECK-NEXT:UAF BUG sat
// CHECK-NEXT:UAF SAFE unsat
// CHECK-NEXT:DOUBLE BUG sat
// CHECK-NEXT:DOUBLE SAFE unsat
// CHECK-NEXT:NULLDEREF BUG sat
// CHECK-NEXT:NULLDEREF SAFE unsat
// The checks find nothing to say where no access is wrong, and without
// --check-memory the buggy programs have no warn at all.
// RUN: quelmar --smt2 --entry main %t/OOB-BUG.ll -o %t/plain.smt2
// RUN: %solve %t/plain.smt2 | FileCheck --check-prefix=PLAIN %s
// PLAIN: verdict: unsat
#include <stdlib.h>
int __VERIFIER_nondet_int(void);
static int a[4];
static volatile int sink;

int main(void) {
  int i = __VERIFIER_nondet_int();
#ifdef OOB
#ifdef BUG
  if (i >= 0 && i <= 4)
#else
  if (i >= 0 && i < 4)
#endif
    a[i] = 1;
  sink = a[0];
#endif
#ifdef UAF
  int *p = malloc(sizeof(int));
  *p = i;
#ifdef BUG
  free(p);
  sink = *p;
#else
  sink = *p;
  free(p);
#endif
#endif
#ifdef DOUBLE
  int *q = malloc(sizeof(int));
  free(q);
#ifdef BUG
  if (i == 3)
    free(q);
#endif
#endif
#ifdef NULLDEREF
  int x = 0;
  int *r = i ? &x : NULL;
#ifdef BUG
  *r = 5;
#else
  if (r)
    *r = 5;
#endif
  sink = x;
#endif
  return 0;
}
