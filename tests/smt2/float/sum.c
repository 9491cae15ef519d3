// 0.1 + 0.2 != 0.3: with a = x / 10 and b = y / 10 for x and y from 0 to
// 10 (else the run returns), the warn needs a + b != (x + y) / 10 in
// double; 1 + 2 is one of the pairs that reach it. With -DPAIR, only x = 1
// and y = 2 are asked about, and the script gives exactly them.
//
// Natively, every run with x and y from -1 to 11.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:11 -1:11 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: warn after 2 inputs: 16 runs, the first 1 2
// NATIVE-NEXT: 169 runs, 16 reach a warn
// RUN: %t.exe 1 2 | FileCheck --check-prefix=ONE %s
// ONE: warn after 2 inputs
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DPAIR --quelmar --entry main | FileCheck --check-prefix=PAIR %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// SAT: z3: sat
// SAT-NEXT: cvc5: sat
// SAT-NEXT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}})
// PAIR: verdict: sat
// PAIR: replay original: warn reached (main, __VERIFIER_nondet_int()=1, __VERIFIER_nondet_int()=2)
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int x = __VERIFIER_nondet_int(), y = __VERIFIER_nondet_int();
  if (x < 0 || x > 10 || y < 0 || y > 10)
    return 0;
  double a = x / 10.0, b = y / 10.0;
#ifdef PAIR
  if (x == 1 && y == 2 && a + b != 0.3)
#else
  if (a + b != (x + y) / 10.0)
#endif
    verif_warn();
  return 0;
}
