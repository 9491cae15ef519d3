// An assumption written as a stop: paths where x <= 10 are of no interest,
// so x < 5 is never reached on a path that counts.
// RUN: %verdict | FileCheck %s
// RUN: %verdict -DLATER | FileCheck --check-prefix=LATER %s
// CHECK: verdict: unsat
// LATER: verdict: sat
#include "verif.h"
int input(void);
void g(void);
void f(void) {
  int x = input();
  if (!(x > 10))
    verif_stop();
  g();
#ifdef LATER
  if (x > 20)
#else
  if (x < 5)
#endif
    verif_warn();
}
