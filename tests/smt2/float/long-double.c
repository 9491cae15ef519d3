// long double (x86_fp80) holds 64 bits of significand: v, a 64-bit value
// whose top byte is hi and low byte lo (each from 0 to 255, else the run
// returns), goes to long double and back unchanged, and taking lo away
// leaves hi * 2^56 exactly; the warn is never reached. With -DBUG the same
// in double, whose 53 bits lose lo where hi is not 0 (unless lo is a
// multiple of the double's step there): the warn is reached.
//
// Natively, every run with hi and lo from -1 to 256.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:256 -1:256 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 66564 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:256 -1:256 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 64976 runs, the first 1 1
// NATIVE-BUG-NEXT: 66564 runs, 64976 reach a warn
//
// At -O1 (clang keeps the second test: it knows that the conversions
// give v back; -O0 keeps both, and takes z3 most of a minute: make bench).
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}})
#include "verif.h"
int __VERIFIER_nondet_int(void);
#ifdef BUG
typedef double real;
#else
typedef long double real;
#endif
int main(void) {
  unsigned hi = __VERIFIER_nondet_int(), lo = __VERIFIER_nondet_int();
  if (hi > 255 || lo > 255)
    return 0;
  unsigned long v = (unsigned long)hi << 56 | lo;
  real x = v;
  if ((unsigned long)x != v || x - lo != (real)hi * 72057594037927936.0L)
    verif_warn();
  return 0;
}
