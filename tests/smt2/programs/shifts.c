// A byte shifted left by at most four is at most 4080, and reaches it.
// RUN: %verdict | FileCheck --check-prefix=MAX %s
// RUN: %verdict -DABOVE | FileCheck --check-prefix=ABOVE %s
// MAX: verdict: sat
// ABOVE: verdict: unsat
#include "verif.h"
unsigned char input(void);
int sinput(void);
void f(void) {
  unsigned char c = input();
  int s = sinput();
  int y = c << s;
#ifdef ABOVE
  if (s >= 0 && s <= 4 && y > 4080)
#else
  if (s == 4 && y == 4080)
#endif
    verif_warn();
}
