// A warn call before a call that never returns is reached.
// RUN: %verdict | FileCheck %s
// CHECK: verdict: sat
#include <stdlib.h>
#include "verif.h"
int input(void);
void f(void) {
  if (input() == 42) {
    verif_warn();
    abort();
  }
}
