// x + 1 == x: a float built from its bits, an exponent field e from 0 to
// 255 and the two low bits m of the fraction (else the run returns). The
// sum rounds back to x from 2^24 on (ties to even: not where m is odd, just
// above 2^24) and at infinity; a NaN is not equal to itself.
//
// Natively, every run with e from -1 to 256 and m from -1 to 4.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:256 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: warn after 2 inputs: 415 runs, the first 151 0
// NATIVE-NEXT: 1548 runs, 415 reach a warn
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// SAT: z3: sat
// SAT-NEXT: cvc5: sat
// SAT-NEXT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}})
#include <string.h>
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  unsigned e = __VERIFIER_nondet_int(), m = __VERIFIER_nondet_int();
  if (e > 255 || m > 3)
    return 0;
  unsigned bits = e << 23 | m;
  float x;
  memcpy(&x, &bits, sizeof x);
  if (x + 1.0f == x)
    verif_warn();
  return 0;
}
