// A negative int is a large unsigned number: below a bound of at most 5 as
// unsigned and negative as int cannot both hold.
// RUN: %verdict | FileCheck %s
// CHECK: verdict: unsat
#include "verif.h"
int input(void);
void f(void) {
  int x = input();
  unsigned bound = (unsigned)input();
  if (bound <= 5u && (unsigned)x < bound) {
    if (x < 0)
      verif_warn();
  }
}
