// No square is 3 modulo 2^32: the warn call can never be reached.
// RUN: %verdict | FileCheck %s
// CHECK: verdict: unsat
#include "verif.h"
unsigned input(void);
void f(void) {
  unsigned x = input();
  if (x * x == 3)
    verif_warn();
}
