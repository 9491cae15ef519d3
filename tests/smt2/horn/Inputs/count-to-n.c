// Kept out of the suite (lit does not look into Inputs): z3 4.8.12 does
// not answer the --horn clauses of the safe program within 60 s (-T:60);
// the invariant is s <= i < n of a loop counted up to n. (count.c asks s
// <= i <= n of a loop that the inputs may also stop, and z3 answers it.)
// The twin (-DBUG) is answered unsafe at once. Move the file back up, with
// the paths of its RUN lines, when a z3 answers it.
//
// A loop over an input-sized range: s counts the nonzero inputs among n,
// so 0 <= s <= n after the loop (the invariant s <= i, i <= n). With -DBUG
// the loop runs once more (i <= n), and a run whose n + 1 inputs are all
// nonzero ends with s == n + 1: from n == 0 on, one pass.
//
// Natively, every run with n from -1 to 5 and the inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:5 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 365 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:5 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 2 runs, the first 0 -1
// NATIVE-BUG: 1093 runs, 126 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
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
// CUT-NEXT: cuts reached: cut_0@loop@main@for.body{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int();
  int s = 0;
#ifdef BUG
  for (int i = 0; i <= n; i++)
#else
  for (int i = 0; i < n; i++)
#endif
    s += __VERIFIER_nondet_int() != 0;
  if (s < 0 || (n >= 0 && s > n))
    verif_warn();
  return 0;
}
