// Division and remainder: x = 17 gives 2 and 3 by 7; quotient 5 and
// remainder 2 by 3 or 4 come only from 17 and 22.
// RUN: %verdict | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DREM4 | FileCheck --check-prefix=UNSAT %s
// SAT: verdict: sat
// UNSAT: verdict: unsat
#include "verif.h"
int input(void);
unsigned uinput(void);
void f(void) {
#ifdef REM4
  unsigned u = uinput(), d = uinput();
  if (d > 2 && d < 5 && u / d == 5 && u % d == 2 && u != 17 && u != 22)
    verif_warn();
#else
  int x = input(), d = input();
  if (d == 7 && x / d == 2 && x % d == 3)
    verif_warn();
#endif
}
