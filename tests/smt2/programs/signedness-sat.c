// Negative as int and above 5 as unsigned hold together.
// RUN: %verdict | FileCheck %s
// CHECK: verdict: sat
#include "verif.h"
int input(void);
void f(void) {
  int x = input();
  if ((unsigned)x > 5u) {
    if (x < 0)
      verif_warn();
  }
}
