// A stop later on the path, in the same block or another, cancels the warn.
// RUN: %verdict | FileCheck %s
// RUN: %verdict -DSAME_BLOCK | FileCheck %s
// CHECK: verdict: unsat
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
  g();
#ifndef SAME_BLOCK
  verif_stop();
#endif
}
