// Kept out of the suite (lit does not look into Inputs): z3 4.8.12 does
// not answer the --horn clauses of the safe program within 60 s (-T:60);
// the invariant is c == i*m, a product of two values. The twin (-DBUG) is
// answered unsafe at once. Move the file back up, with the paths of its
// RUN lines, when a z3 answers it.
//
// Nested loops whose count is a product: each pass of the outer loop (as
// many as the inputs say, at most n) runs the inner loop m times, so c ==
// i*m after the outer loop, for n and m assumed from 0 to 100. clang
// replaces the inner loop by c += m at -O1 and -O2; -O0 with mem2reg keeps
// it. With -DBUG the inner loop runs m + 1 times, and c != i*m after one
// outer pass.
//
// Natively, every run with n and m from -1 to 3 and the exit inputs from
// -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:3 -1:3 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 113 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:3 -1:3 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 8 runs, the first 1 0 -1
// NATIVE-BUG: 113 runs, 88 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// UNSAFE: z3 horn: unsafe
//
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@land.rhs7{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int(), m = __VERIFIER_nondet_int();
  verif_assume(n >= 0 && n <= 100 && m >= 0 && m <= 100);
  int c = 0, i = 0;
  while (i < n && __VERIFIER_nondet_int()) {
#ifdef BUG
    for (int j = 0; j <= m; j++)
#else
    for (int j = 0; j < m; j++)
#endif
      c++;
    i++;
  }
  if (c != i * m)
    verif_warn();
  return 0;
}
