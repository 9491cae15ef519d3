// forever.c with a third value: while (1) with an exit on an input; each
// pass reads c, leaves on 0, and otherwise moves one step, x up and y down
// (c > 0) or the other way, and counts it in steps. x + y == 10 and |x| <= steps hold whatever the number of
// passes. With -DBUG the step up does not move y when x becomes 2: two
// steps up and the sum is off.
//
// Natively, every run with inputs from -2 to 2.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -2:2 -2:2 -2:2 -2:2 -2:2 -2:2 -2:2 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 5461 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -2:2 -2:2 -2:2 -2:2 -2:2 -2:2 -2:2 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 4 runs, the first 1 1 0
// NATIVE-BUG: 5461 runs, 2356 reach a warn
//
// z3 takes some 6 s for the program at -O1 (hence the longer limit), and
// does not answer for it at -O2 within 60 s: that run is left out.
// RUN: %horn --timeout 30 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
//
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@while.cond{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int x = 0, y = 10, steps = 0;
  while (1) {
    int c = __VERIFIER_nondet_int();
    if (c == 0)
      break;
    if (c > 0) {
      x++;
#ifdef BUG
      if (x != 2)
#endif
        y--;
    } else {
      x--;
      y++;
    }
    steps++;
  }
  if (x + y != 10 || x > steps || -x > steps)
    verif_warn();
  return 0;
}
