// Kept out of the suite (lit does not look into Inputs): z3 4.8.12 does
// not answer the --horn clauses of the safe program within 60 s (-T:60);
// the invariant s <= 1000*i (with i <= n <= 1000) is what keeps the sum
// from wrapping. (overflow.c guards the addition itself, and z3 answers
// it.) The twin (-DBUG) is answered unsafe in a second. Move the file back
// up, with the paths of its RUN lines, when a z3 answers it.
//
// --check-overflow: a signed sum in a loop. Each of the n passes (n assumed
// at most 1000) adds an input x to s, skipping x outside 0..1000, so 0 <= s
// <= 1000*i <= 10^6 and the addition never wraps (the invariant bounds s;
// no guard next to the addition does). With -DBUG only negative inputs are
// skipped, and two large inputs make s + x overflow: C's undefined
// behaviour, an nsw add that wraps in the IR.
//
// Natively (with UBSan's check, which ends a run where a signed addition
// overflows), every run with n from -1 to 3 and the inputs near INT_MAX,
// and near 1000.
// RUN: clang-19 -O1 -fsanitize=signed-integer-overflow -fno-sanitize-recover=all -I %S/../../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --fork -1:3 2147483646:2147483647 2147483646:2147483647 2147483646:2147483647 | FileCheck --match-full-lines --check-prefix=NATIVE-BIG %s
// RUN: %t.exe --fork -1:3 999:1001 999:1001 999:1001 | FileCheck --match-full-lines --check-prefix=NATIVE-SMALL %s
// NATIVE-BIG: 16 runs, 0 reach a warn
// NATIVE-BIG-NOT: crash
// NATIVE-SMALL: 41 runs, 0 reach a warn
// NATIVE-SMALL-NOT: crash
// RUN: clang-19 -O1 -fsanitize=signed-integer-overflow -fno-sanitize-recover=all -I %S/../../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --fork -1:3 2147483646:2147483647 2147483646:2147483647 2147483646:2147483647 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: 12 runs, 0 reach a warn
// NATIVE-BUG-NEXT: 8 runs end in a crash
//
// RUN: %horn --quelmar --svcomp --check-overflow | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp --check-overflow | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp --check-overflow | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp --check-overflow | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// UNSAFE: z3 horn: unsafe
//
// RUN: %verdict -DBUG --quelmar --svcomp --check-overflow --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --check-overflow --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --check-overflow --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@for.body{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int();
  verif_assume(n <= 1000);
  int s = 0;
  for (int i = 0; i < n; i++) {
    int x = __VERIFIER_nondet_int();
#ifdef BUG
    if (x < 0)
#else
    if (x < 0 || x > 1000)
#endif
      continue;
    s += x;
  }
  return s;
}
