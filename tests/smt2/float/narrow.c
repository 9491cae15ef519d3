// double to float rounds to nearest, ties to even: d = 2^24 + i for i from
// 0 to 16 (else the run returns) is a tie between two floats where i is
// odd, and goes to the one whose last fraction bit is 0, a multiple of 4:
// the warn, on an odd i whose float is not a multiple of 4, is never
// reached. With -DBUG the warn is reached where the float is not d: every
// odd i. With -DTENTH, d = i / 10, whose float differs from it unless i / 10
// is a multiple of 1/2 with few bits (0, 5, 10, 15).
//
// Natively, every run with i from -1 to 17.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:17 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 19 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:17 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 8 runs, the first 1
// NATIVE-BUG-NEXT: 19 runs, 8 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DTENTH %s %inputs/native.c -o %t.tenth.exe
// RUN: %t.tenth.exe --all -1:17 | FileCheck --match-full-lines --check-prefix=NATIVE-TENTH %s
// NATIVE-TENTH: warn after 1 inputs: 13 runs, the first 1
// NATIVE-TENTH-NEXT: 19 runs, 13 reach a warn
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DTENTH --quelmar --entry main | FileCheck --check-prefix=SAT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}}__VERIFIER_nondet_int()={{1[0-9]?|[1-9]}}{{.*}})
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int i = __VERIFIER_nondet_int();
  if (i < 0 || i > 16)
    return 0;
#ifdef TENTH
  double d = i / 10.0;
#else
  double d = 16777216.0 + i;
#endif
  float f = (float)d;
#if defined(BUG) || defined(TENTH)
  if ((double)f != d)
#else
  if (i % 2 == 1 && (long)f % 4 != 0)
#endif
    verif_warn();
  return 0;
}
