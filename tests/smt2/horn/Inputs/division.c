// Kept out of the suite (lit does not look into Inputs): z3 4.8.12 does
// not answer the --horn clauses of the safe program within 60 s (-T:60);
// the invariant is 0 <= i < n, so that n - i >= 1 and does not overflow.
// The twin (-DBUG) is answered unsafe at once. Move the file back up, with
// the paths of its RUN lines, when a z3 answers it.
//
// --check-ub: a division in a loop. Pass i of n divides x by n - i, which
// is at least 1 while i < n (with 0 <= i, so that n - i does not overflow).
// With -DBUG the loop runs while i <= n, and its last pass divides by 0:
// every run with n >= 0. n and x are parameters of f, the entry (clang
// marks them noundef): the results of __VERIFIER_nondet_int may be poison
// to quelmar, and a branch on one is then undefined behaviour that
// --check-ub reports, in the bounded script as in the Horn clauses.
//
// Natively (with UBSan's checks, trapping at a division by zero or a
// signed overflow), every run with n from -1 to 4 and x from -2 to 2.
// RUN: clang-19 -O1 -fsanitize=signed-integer-overflow,integer-divide-by-zero -fsanitize-trap=all -I %S/../../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --fork -1:4 -2:2 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 30 runs, 0 reach a warn
// NATIVE-NOT: crash
// RUN: clang-19 -O1 -fsanitize=signed-integer-overflow,integer-divide-by-zero -fsanitize-trap=all -I %S/../../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --fork -1:4 -2:2 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: 30 runs, 0 reach a warn
// NATIVE-BUG-NEXT: 25 runs end in a crash
//
// RUN: %horn --quelmar --entry f --check-ub | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --entry f --check-ub | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// UNSAFE: z3 horn: unsafe
// NO-WARN-CALL: the warns are those of --check-ub.
#include "verif.h"
int __VERIFIER_nondet_int(void);
int f(int n, int x) {
  int r = 0;
#ifdef BUG
  for (int i = 0; i <= n; i++)
#else
  for (int i = 0; i < n; i++)
#endif
    r ^= x / (n - i);
  return r;
}
int main(void) {
  int n = __VERIFIER_nondet_int();
  return f(n, __VERIFIER_nondet_int());
}
