// Kept out of the suite (lit does not look into Inputs): z3 4.8.12
// answers neither the program nor its twin (-DBUG) within 60 s (-T:60),
// though the twin's overflow takes three passes and the bounded script at
// --unwind 4 finds it at once. Unlike overflow.c, the loop is counted: the
// i + 1 of each pass is an overflow check too, which needs i < n. Move the
// file back up, with the paths of its RUN lines, when a z3 answers it.
//
// --check-overflow: a sum in a loop of n passes, each adding an input x
// from 1 to 1000 while s <= 1000000, so that s + x never wraps. With -DBUG
// every x up to 10^9 is added, and three passes overflow.
//
// Natively (with UBSan's check, trapping at a signed overflow), every run
// with n from -1 to 3 and the inputs near 10^9, and near 1000.
// RUN: clang-19 -O1 -fsanitize=signed-integer-overflow -fsanitize-trap=all -I %S/../../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --fork -1:3 999999999:1000000001 999999999:1000000001 999999999:1000000001 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// RUN: %t.exe --fork -1:3 999:1001 999:1001 999:1001 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 41 runs, 0 reach a warn
// NATIVE-NOT: crash
// RUN: clang-19 -O1 -fsanitize=signed-integer-overflow -fsanitize-trap=all -I %S/../../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --fork -1:3 999999999:1000000001 999999999:1000000001 999999999:1000000001 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: 41 runs, 0 reach a warn
// NATIVE-BUG-NEXT: 8 runs end in a crash
//
// RUN: %horn --quelmar --svcomp --check-overflow | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp --check-overflow | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// UNSAFE: z3 horn: unsafe
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int n = __VERIFIER_nondet_int();
  int s = 0;
  for (int i = 0; i < n; i++) {
    int x = __VERIFIER_nondet_int();
#ifdef BUG
    if (x > 0 && x <= 1000000000)
#else
    if (x > 0 && x <= 1000 && s <= 1000000)
#endif
      s += x;
  }
  return s;
}
