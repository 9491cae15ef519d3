// _Float16 (half): the int i from 0 to 70000 (else the run returns) goes to
// half exactly up to 2048, to within 16 (half its step) up to 65504, the
// largest half, and to infinity from 65520 on (65519 rounds down to
// 65504): the warn, on any of these failing, is never reached. Sums are
// made in float and rounded back (clang's excess precision): h + h is 2h
// exactly. With -DBUG the warn is reached where h is infinite: 65520 is the
// first.
//
// Natively, every run with i from -1 to 70001.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:70001 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 70003 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:70001 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 4481 runs, the first 65520
// NATIVE-BUG-NEXT: 70003 runs, 4481 reach a warn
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
// SAT-NEXT: replay original: warn reached (main, {{.*}}__VERIFIER_nondet_int()={{6[5-9][0-9][0-9][0-9]|70000}}{{.*}})
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int i = __VERIFIER_nondet_int();
  if (i < 0 || i > 70000)
    return 0;
  _Float16 h = (_Float16)i;
#ifdef BUG
  if (h == (_Float16)__builtin_inff())
#else
  int back = (int)(float)h;
  if ((i <= 2048 && back != i) || (i <= 65519 && (back - i > 16 || i - back > 16)) ||
      (i >= 65520) != (h == (_Float16)__builtin_inff()) || (i < 65520 && h + h != 2 * h))
#endif
    verif_warn();
  return 0;
}
