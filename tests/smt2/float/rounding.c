// floor, ceil, trunc, round, rint and nearbyint (clang's intrinsics) on the
// quarters x = i / 4, i from -40 to 40 (else the run returns): each lies on
// the right side of x, floor and ceil are 1 apart unless x is whole, trunc
// is the one toward zero, round takes halves away from zero, rint and
// nearbyint to even. The warn, on any of these failing, is never reached.
// With -DBUG it is reached where round and rint differ: at the halves whose
// integer part is even (-8.5, ..., -0.5, 0.5, ..., 8.5).
//
// Natively, every run with i from -41 to 41.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe -lm
// RUN: %t.exe --all -41:41 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 83 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe -lm
// RUN: %t.bug.exe --all -41:41 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 10 runs, the first -34
// NATIVE-BUG-NEXT: 83 runs, 10 reach a warn
//
// At -O1 (-O0 takes z3 most of a minute: make bench).
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}})
#include <math.h>
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int i = __VERIFIER_nondet_int();
  if (i < -40 || i > 40)
    return 0;
  double x = i / 4.0;
  double f = floor(x), c = ceil(x), t = trunc(x), r = round(x), e = rint(x), n = nearbyint(x);
#ifdef BUG
  if (r != e)
#else
  int whole = i % 4 == 0, half = i % 4 == 2 || i % 4 == -2;
  double away = x < 0 ? -floor(0.5 - x) : floor(x + 0.5);
  double even = half ? ((long)f % 2 == 0 ? f : c) : floor(x + 0.5);
  if (f > x || c < x || (whole ? c != f : c - f != 1) || t != (x < 0 ? c : f) || r != away || e != even ||
      n != e)
#endif
    verif_warn();
  return 0;
}
