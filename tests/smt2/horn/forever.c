// while (1) with an exit on an input: each pass reads c, leaves on 0, and
// otherwise moves x up and y down (c > 0) or the other way, so x + y == 10
// whatever the number of passes. With -DBUG the step up does not move y
// when x becomes 2: two steps up and the sum is off.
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
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// At -O0 with mem2reg, the loops test first and keep their shape as written.
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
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
  int x = 0, y = 10;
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
  }
  if (x + y != 10)
    verif_warn();
  return 0;
}
