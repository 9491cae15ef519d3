// A switch takes the case whose value matches, and only that one.
// RUN: %verdict | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DOTHER | FileCheck --check-prefix=UNSAT %s
// SAT: verdict: sat
// UNSAT: verdict: unsat
#include "verif.h"
int input(void);
void g(int);
void f(void) {
  int x = input(), a = input(), b = input(), c = input();
  int y;
  switch (x) {
  case 1:
    g(1);
    y = a;
    break;
  case 5:
    g(5);
    y = b;
    break;
  default:
    g(0);
    y = c;
  }
#ifdef OTHER
  if (y == b && y != a && y != c && x != 5)
#else
  if (y == b && y != a && y != c)
#endif
    verif_warn();
}
