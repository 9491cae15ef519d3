// A stop in another function does not concern this function's warn: calls
// are not followed, and each function is analysed on its own.
// RUN: %verdict | FileCheck %s
// CHECK: verdict: sat
#include "verif.h"
int input(void);
void always_stop(void) { verif_stop(); }
void f(void) {
  if (input() == 3)
    verif_warn();
}
