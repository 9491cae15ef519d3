// int to double to int gives the int back, for every int: the warn is never
// reached (clang -O1 knows it and deletes the warn: the question is asked at
// -O0). Through float (-DBUG) it does not above 2^24 where the int needs
// more than 24 bits: 16777217 is the first.
//
// Natively, every run with the int from 16777200 to 16777300, and from -5
// to 5.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 16777200:16777300 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// RUN: %t.exe --all -5:5 | FileCheck --match-full-lines --check-prefix=NATIVE-SMALL %s
// NATIVE: 101 runs, 0 reach a warn
// NATIVE-SMALL: 11 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all 16777200:16777300 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// RUN: %t.bug.exe --all -5:5 | FileCheck --match-full-lines --check-prefix=NATIVE-SMALL %s
// NATIVE-BUG: warn after 1 inputs: 42 runs, the first 16777217
// NATIVE-BUG-NEXT: 101 runs, 42 reach a warn
//
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}})
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int i = __VERIFIER_nondet_int();
#ifdef BUG
  if ((int)(float)i != i)
#else
  if ((int)(double)i != i)
#endif
    verif_warn();
  return 0;
}
