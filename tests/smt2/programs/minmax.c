// The minimum, maximum and absolute value, which clang writes as
// intrinsics: each condition holds for some input.
// RUN: %verdict -DMIN | FileCheck %s
// RUN: %verdict -DMAX | FileCheck %s
// RUN: %verdict -DABS | FileCheck %s
// RUN: %verdict -DABS -DNONE | FileCheck --check-prefix=NONE %s
// CHECK: verdict: sat
// NONE: verdict: unsat
#include <stdlib.h>
#include "verif.h"
int input(void);
unsigned uinput(void);
void f(void) {
#if defined(MIN)
  int a = input(), b = input();
  int m = a < b ? a : b;
  if (m == -5 && a == 7)
    verif_warn();
#elif defined(MAX)
  unsigned a = uinput(), b = uinput();
  unsigned m = a > b ? a : b;
  if (m == 4000000000u && a == 7)
    verif_warn();
#elif defined(NONE)
  int x = input(), c = input();
  if (c >= 0 && c < 7 && abs(x) == c && (x > 6 || x < -6))
    verif_warn();
#else
  int x = input();
  if (abs(x) == 9 && x < 0)
    verif_warn();
#endif
}
