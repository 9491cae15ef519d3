// Truncation keeps the low bits, sign extension copies the top one: the
// byte of 128 is -128.
// RUN: %verdict | FileCheck %s
// CHECK: verdict: sat
#include "verif.h"
int input(void);
void f(void) {
  int x = input(), y = input();
  signed char c = (signed char)x;
  if (c == y && y < -100 && x > 0 && x < 200)
    verif_warn();
}
