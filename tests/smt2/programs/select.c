// A conditional value is one of its two alternatives.
// RUN: %verdict | FileCheck %s
// CHECK: verdict: unsat
#include "verif.h"
int input(void);
void f(void) {
  int c = input(), a = input(), b = input(), d = input();
  int y = c ? a : b;
  if (y == d && d != a && d != b)
    verif_warn();
}
