// Nested loops: for each i below an input n, j starts at i and grows while
// it is below n and the inputs say so; i <= j <= n holds after the inner
// loop (its invariant), whatever the number of passes of either loop. With
// -DBUG the inner loop goes on while j <= n, and j may reach n + 1: with
// n == 1, one inner pass past n.
//
// Natively, every run with n from -1 to 3 and the exit inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 341 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 4 runs, the first 1 -1 -1
// NATIVE-BUG: 3369 runs, 3028 reach a warn
//
// At -O1 and -O2 both loops stay (the inner one's exit is an input); at
// -O0 with mem2reg, the loops test first.
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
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
// CUT-NEXT: cuts reached: {{.*}}cut_{{[0-9]+}}@loop@main@{{.*}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int();
  for (int i = 0; i < n; i++) {
    int j = i;
#ifdef BUG
    while (j <= n && __VERIFIER_nondet_int())
#else
    while (j < n && __VERIFIER_nondet_int())
#endif
      j++;
    if (j < i || j > n)
      verif_warn();
  }
  return 0;
}
