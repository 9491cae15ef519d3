// verif_assume(c) ends the runs in which c is zero, where it is called: x
// is above 10 after it, so x < 5 is never reached; x > 20 is. Runs that
// end at a failed assumption are no undefined behaviour: --check-ub adds
// no warn for them. An assumption made after the warn does not concern it.
// RUN: %verdict | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --check-ub | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DLATER | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DAFTER | FileCheck --check-prefix=AFTER %s
// UNSAT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (f, a@0@x={{[0-9]+}})
// AFTER: verdict: sat
// AFTER-NEXT: replay: warn reached (f, a@0@x={{[0-9]+}}), the run ends at assume of false
#include "verif.h"
void f(int x) {
#ifdef AFTER
  if (x < 5)
    verif_warn();
  verif_assume(x > 10);
#else
  verif_assume(x > 10);
#ifdef LATER
  if (x > 20)
#else
  if (x < 5)
#endif
    verif_warn();
#endif
}
