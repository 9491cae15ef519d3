// A stop later in the run, in the same block or another, cancels the warn;
// but a call to a function whose body is not followed may end the run
// before the stop (it may call exit, or loop for ever).
// RUN: %verdict | FileCheck --check-prefix=CALL %s
// RUN: %verdict -DSAME_BLOCK | FileCheck %s
// RUN: %verdict -DNO_CALL | FileCheck %s
// CHECK: verdict: unsat
// CALL: verdict: sat
#include "verif.h"
int input(void);
void g(void);
void f(void) {
  int x = input();
  if (x > 3) {
    verif_warn();
#ifdef SAME_BLOCK
    verif_stop();
#endif
  }
#ifndef NO_CALL
  g();
#endif
#ifndef SAME_BLOCK
  verif_stop();
#endif
}
