// One function's assumptions say nothing about another function's runs:
// helper has no run at all (no square is 5), check(101) reaches the warn.
// RUN: %verdict | FileCheck %s
// RUN: %verdict -O2 | FileCheck %s
// CHECK: verdict: sat
#include "verif.h"
int helper(unsigned x) {
  if (x * x != 5u)
    __builtin_unreachable();
  return 1;
}
void check(int a) {
  if (a > 100)
    verif_warn();
}
