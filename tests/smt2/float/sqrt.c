// sqrt (with -fno-math-errno, llvm.sqrt) is correctly rounded: for i from 0
// to 4096 (else the run returns), sqrtf(i) truncated is the integer square
// root k of i (k * k <= i < (k + 1) * (k + 1)), and sqrtf(i) is a whole
// number only where i is a square. The warn, on either failing, is never
// reached. With -DBUG it is reached where sqrtf(i) squared is not i again:
// 2 is the first.
//
// Natively, every run with i from -1 to 4097.
// RUN: clang-19 -O1 -fno-math-errno -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe -lm
// RUN: %t.exe --all -1:4097 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 4099 runs, 0 reach a warn
// RUN: clang-19 -O1 -fno-math-errno -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe -lm
// RUN: %t.bug.exe --all -1:4097 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 1920 runs, the first 2
// NATIVE-BUG-NEXT: 4099 runs, 1920 reach a warn
//
// RUN: %verdict -fno-math-errno --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -fno-math-errno -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}})
#include <math.h>
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int i = __VERIFIER_nondet_int();
  if (i < 0 || i > 4096)
    return 0;
  float r = sqrtf((float)i);
#ifdef BUG
  if (r * r != (float)i)
#else
  int k = (int)r;
  if (k * k > i || (k + 1) * (k + 1) <= i || (r == (float)k && k * k != i))
#endif
    verif_warn();
  return 0;
}
