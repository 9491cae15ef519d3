// A NaN is not equal to itself: a float from any 32 bits reaches the warn
// exactly when they are a NaN's (exponent all ones, fraction not zero),
// whatever the sign.
//
// Natively, every run with the bits from 0x7f7ffffe to 0x7f800003 and
// around 0xff800000.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 2139095038:2139095043 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: warn after 1 inputs: 3 runs, the first 2139095041
// NATIVE-NEXT: 6 runs, 3 reach a warn
// RUN: %t.exe --all -8388610:-8388604 | FileCheck --match-full-lines --check-prefix=NATIVE-NEG %s
// NATIVE-NEG: warn after 1 inputs: 4 runs, the first -8388607
// NATIVE-NEG-NEXT: 7 runs, 4 reach a warn
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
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
  int bits = __VERIFIER_nondet_int();
  float x;
  memcpy(&x, &bits, sizeof x);
  if (x != x)
    verif_warn();
  return 0;
}
