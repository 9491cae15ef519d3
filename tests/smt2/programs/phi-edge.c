// The value merged after the branches is the one of the edge actually
// taken: the block that sets y = 1 on the way is reached also on runs that
// go on to set y = 2.
// RUN: %verdict | FileCheck %s
// RUN: %verdict -DSAT | FileCheck --check-prefix=SAT %s
// CHECK: verdict: unsat
// SAT: verdict: sat
#include "verif.h"
int input(void);
void left(void);
void right(void);
void f(void) {
  int x = input();
  int y = 1;
  if (x > 0) {
    left();
    if (x > 10) {
      right();
      y = 2;
    }
  }
  left();
#ifdef SAT
  if (y == 1 && x > 5)
#else
  if (y == 1 && x > 10)
#endif
    verif_warn();
}
