// fmod (with -fno-math-errno, clang's frem) is x - n * y with n the
// quotient x / y truncated toward zero (clang contracts it to an fmuladd):
// for x = a / 4 and y = b / 2, a from -40 to 40 and b from -8 to 8 but not 0
// (else the run returns), every value is exact and the warn is never
// reached; nor is the result as large as y, nor of the other sign than x.
// With -DBUG the warn is reached where the remainder is below zero: where
// x < 0 is not a multiple of y. In _Float16 (half): the remainder of free
// double operands takes the solvers minutes (-DDOUBLE, as make bench
// shows); the native runs are the same in both.
//
// Natively, every run with a from -41 to 41 and b from -9 to 9.
// RUN: clang-19 -O1 -fno-math-errno -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe -lm
// RUN: %t.exe --all -41:41 -9:9 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// RUN: clang-19 -O1 -fno-math-errno -I %S/../../../include -Dmain=program -DDOUBLE %s %inputs/native.c -o %t.double.exe -lm
// RUN: %t.double.exe --all -41:41 -9:9 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 1577 runs, 0 reach a warn
// RUN: clang-19 -O1 -fno-math-errno -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe -lm
// RUN: %t.bug.exe --all -41:41 -9:9 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 536 runs, the first -40 -8
// NATIVE-BUG-NEXT: 1577 runs, 536 reach a warn
//
// RUN: %verdict -fno-math-errno --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: grep -c ' frem half ' %t.ll | FileCheck --check-prefix=FREM %s
// RUN: %verdict -fno-math-errno -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// FREM: 1
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()={{[0-9]+}}, __VERIFIER_nondet_int()={{[0-9]+}})
#include "verif.h"
int __VERIFIER_nondet_int(void);
#ifdef DOUBLE
typedef double real;
#define fmod_ __builtin_fmod
#define trunc_ __builtin_trunc
#define fabs_ __builtin_fabs
#else
typedef _Float16 real;
#define fmod_ __builtin_fmodf16
#define trunc_ __builtin_truncf16
#define fabs_ __builtin_fabsf16
#endif
int main(void) {
  int a = __VERIFIER_nondet_int(), b = __VERIFIER_nondet_int();
  if (a < -40 || a > 40 || b < -8 || b > 8 || b == 0)
    return 0;
  real x = (real)a / 4, y = (real)b / 2;
  real r = fmod_(x, y);
#ifdef BUG
  if (r < 0)
#else
  if (r != x - y * trunc_(x / y) || fabs_(r) >= fabs_(y) || (r != 0 && (r < 0) != (x < 0)))
#endif
    verif_warn();
  return 0;
}
