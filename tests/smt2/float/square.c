// 1 <= x <= 2 implies x * x >= 1, for every float x of any 32 bits (NaNs
// fail the first test): the warn is never reached. With -DBUG the warn needs
// x * x > 1 to fail instead, which it does at x = 1 only.
//
// Natively, every run with the bits from just below 1.0 (0x3f800000) to
// just above 2.0 (0x40000000).
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 1065353200:1073741840 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 8388641 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all 1065353200:1073741840 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 1 runs, the first 1065353216
// NATIVE-BUG-NEXT: 8388641 runs, 1 reach a warn
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}}__VERIFIER_nondet_int()=1065353216{{.*}})
#include <string.h>
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int bits = __VERIFIER_nondet_int();
  float x;
  memcpy(&x, &bits, sizeof x);
#ifdef BUG
  if (1.0f <= x && x <= 2.0f && !(x * x > 1.0f))
#else
  if (1.0f <= x && x <= 2.0f && !(x * x >= 1.0f))
#endif
    verif_warn();
  return 0;
}
