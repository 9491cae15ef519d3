// A float stored and read back as an int gives its IEEE bits: for i from 1
// to 1000 (else the run returns), (float)i has sign 0, the exponent field
// 127 + the place of i's top bit, and i's other bits at the top of the
// fraction; the warn, on any other bits, is never reached. At -O0 the float
// goes through memory (a store of the float, a load of the int). With -DBUG
// the exponent is taken as one more than it is: every run reaches the warn.
//
// Natively, every run with i from -1 to 1001.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:1001 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 1003 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:1001 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 1000 runs, the first 1
// NATIVE-BUG-NEXT: 1003 runs, 1000 reach a warn
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}})
#include <string.h>
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int i = __VERIFIER_nondet_int();
  if (i < 1 || i > 1000)
    return 0;
  float f = (float)i;
  unsigned u;
  memcpy(&u, &f, sizeof u);
  int top = 31 - __builtin_clz(i);
#ifdef BUG
  top += 1;
#endif
  if (u >> 31 || (int)(u >> 23) - 127 != top || (u & 0x7fffff) != (((unsigned)i << (23 - top)) & 0x7fffff))
    verif_warn();
  return 0;
}
