// Unsigned arithmetic wraps around: x + 1 < x for the largest x.
// RUN: %verdict | FileCheck %s
// CHECK: verdict: sat
#include "verif.h"
unsigned input(void);
void f(void) {
  unsigned x = input();
  if (x + 1 < x)
    verif_warn();
}
