// Two loops in sequence: the first counts i passes (up to an input n, or
// an input of 0); the second counts k down from i and j up while k > 0
// (or until an input of 0), so j + k == i and j <= i after it. With -DBUG
// the second loop goes on while k >= 0, and j may reach i + 1.
//
// Natively, every run with n from -1 to 3 and the exit inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 199 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 4 runs, the first -1 -1
// NATIVE-BUG: warn after 4 inputs: 8 runs, the first 1 -1 -1 -1
// NATIVE-BUG: 425 runs, 226 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefixes=SAFE,TWO %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefixes=SAFE,TWO %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,TWO %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,TWO %s
// At -O0 with mem2reg, the loops test first and keep their shape as written.
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefixes=SAFE,TWO %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,TWO %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
// One predicate per loop.
// TWO: ; inv_1: block '{{.*}}' of function 'main'
// TWO: ; inv_2: block '{{.*}}' of function 'main'
// TWO-NOT: inv_3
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
  int i = 0;
  while (i < n && __VERIFIER_nondet_int())
    i++;
  int k = i, j = 0;
#ifdef BUG
  while (k >= 0 && __VERIFIER_nondet_int()) {
#else
  while (k > 0 && __VERIFIER_nondet_int()) {
#endif
    k--;
    j++;
  }
  if (j + k != i || j > i)
    verif_warn();
  return 0;
}
