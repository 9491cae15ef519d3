// Comparisons with a NaN. a and b are picked by index from a table of
// special floats (+-0, +-1, +-inf, a quiet and a signalling NaN; an index
// out of the table returns). isless and < agree, isunordered is isnan of
// either, and exactly one of <, ==, > and unordered holds: the warn is never
// reached. With -DBUG it is reached where !(a < b) and !(a >= b): exactly
// where a or b is a NaN.
//
// Natively, every run with both indices from -1 to 8.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:8 -1:8 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 100 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:8 -1:8 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 28 runs, the first 0 6
// NATIVE-BUG-NEXT: 100 runs, 28 reach a warn
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, {{.*}}__VERIFIER_nondet_int()={{[0-9]}}, __VERIFIER_nondet_int()={{[0-9]}}{{.*}})
#include <math.h>
#include <string.h>
#include "verif.h"
int __VERIFIER_nondet_int(void);
static const unsigned Table[8] = {0x00000000, 0x80000000, 0x3f800000, 0xbf800000,
                                  0x7f800000, 0xff800000, 0x7fc00000, 0x7f800001};
static float pick(int i) {
  float f;
  memcpy(&f, &Table[i], sizeof f);
  return f;
}
int main(void) {
  int i = __VERIFIER_nondet_int(), j = __VERIFIER_nondet_int();
  if (i < 0 || i > 7 || j < 0 || j > 7)
    return 0;
  float a = pick(i), b = pick(j);
#ifdef BUG
  if (!(a < b) && !(a >= b))
#else
  if (isless(a, b) != (a < b) || isunordered(a, b) != (isnan(a) || isnan(b)) ||
      (a < b) + (a == b) + (a > b) + isunordered(a, b) != 1)
#endif
    verif_warn();
  return 0;
}
