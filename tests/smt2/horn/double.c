// A counter and its double: i counts the passes up to an input n (the loop
// may also stop earlier, at an input of 0) and j grows by 2 each pass, so
// j == 2*i holds after the loop whatever the number of passes: no bound
// covers the loop, only the invariant j == 2*i (and i <= n) proves it. With
// -DBUG pass 3 adds 1 to j, and every run of 3 passes or more reaches the
// warn.
//
// Natively, every run with n from -1 to 6 and the exit inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:6 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 248 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:6 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 4 inputs: 8 runs, the first 3 -1 -1 -1
// NATIVE-BUG: 248 runs, 208 reach a warn
//
// The Horn clauses: sat (an invariant exists) for the program, unsat for
// the twin, at -O1 and at -O2 (which leaves the loop's exit in one block).
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefixes=SAFE,HEAD %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,HEAD %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// At -O0 with mem2reg, the loops test first and keep their shape as written.
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// UNSAFE: z3 horn: unsafe
// HEAD-NEXT: ; quelmar {{.*}} --smt2 --horn benchmark of {{.*}}double.c.tmp.ll
// HEAD-NEXT: (set-logic HORN)
// HEAD-NEXT: (set-option :fp.engine spacer)
// HEAD-NEXT: ; horn: sat means that no run of any length reaches a warn without a stop (the program is safe); unsat means that a run does
// HEAD-NEXT: ; approximations: none, the clauses are exact
// HEAD-NEXT: ; inv_1: block 'land.rhs' of function 'main', its values and whether each is poison
// HEAD-NOT: inv_2
//
// The bounded script at --unwind 4: the twin's warn is found in 3 passes
// (and its run replayed on the program); for the program the warn is
// unsat within the bound but a run goes beyond it, so the bound proves
// nothing.
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@land.rhs{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int();
  int i = 0, j = 0;
  while (i < n && __VERIFIER_nondet_int()) {
    i++;
#ifdef BUG
    j += i == 3 ? 1 : 2;
#else
    j += 2;
#endif
  }
  if (j != 2 * i)
    verif_warn();
  return 0;
}
