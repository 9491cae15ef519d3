// Three values rotated in each pass (a takes b's value, b takes c's, c
// takes a's), as many passes as the inputs say: clang keeps them as three
// phis of the loop's header, each reading another's value of the previous
// pass, so the header's predicate must take them all at once. a, b and c
// stay a permutation of 0, 1 and 2. With -DBUG the warn asks for a == 2,
// which two passes reach.
//
// Natively, every run with the exit inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 255 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 4 runs, the first -1 -1 0
// NATIVE-BUG: 255 runs, 36 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
//
// The twin's header reads the input first, so its two passes arrive there
// three times: --unwind 3 finds the warn.
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 3 | FileCheck --check-prefix=FOUND %s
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
  int a = 0, b = 1, c = 2;
  while (__VERIFIER_nondet_int()) {
    int t = a;
    a = b;
    b = c;
    c = t;
  }
#ifdef BUG
  if (a == 2)
#else
  if (a == b || b == c || a == c || a + b + c != 3)
#endif
    verif_warn();
  return 0;
}
