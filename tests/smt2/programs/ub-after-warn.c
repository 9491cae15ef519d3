// Undefined behaviour after a warn does not erase it: every run reaches the
// warn, and the runs with x <= 5 end at __builtin_unreachable before any
// stop.
// RUN: %verdict | FileCheck %s
// RUN: %verdict -O2 | FileCheck %s
// RUN: %verdict -DGUARDED | FileCheck --check-prefix=GUARDED %s
// CHECK: verdict: sat
// GUARDED: verdict: unsat
#include "verif.h"
void f(unsigned x) {
  verif_warn();
#ifdef GUARDED
  if (x > 5 || x <= 5)
#else
  if (x > 5)
#endif
    verif_stop();
  else
    __builtin_unreachable();
}
