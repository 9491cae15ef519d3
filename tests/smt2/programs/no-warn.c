// Without a warn call the goal is false.
// NO-WARN-CALL
// RUN: %verdict | FileCheck %s
// CHECK: verdict: unsat
#include "verif.h"
int input(void);
void f(void) {
  if (input())
    verif_stop();
}
