// --check-overflow: a signed sum in a loop. Each pass (as many as the
// inputs say) reads x and adds it to s. With -DBUG every positive x is
// added, and two inputs near INT_MAX make s + x overflow: C's undefined
// behaviour, an nsw add that wraps in the IR. The guarded program adds x
// only when x <= 1000 and s <= 1000000, so the sum never wraps, whatever
// the number of passes. (clang folds the guard into the addend, s +
// (guard ? x : 0), so the add itself is never skipped.)
//
// Natively (with UBSan's check, trapping where a signed addition overflows:
// the run ends in a crash), every run with inputs near INT_MAX, and near 1000.
// RUN: clang-19 -O1 -fsanitize=signed-integer-overflow -fsanitize-trap=all -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --fork -1:1 2147483646:2147483647 -1:1 2147483646:2147483647 -1:1 2147483646:2147483647 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BIG %s
// RUN: %t.exe --fork 1:1 999:1001 1:1 999:1001 1:1 999:1001 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-SMALL %s
// NATIVE-BIG: 85 runs, 0 reach a warn
// NATIVE-BIG-NOT: crash
// NATIVE-SMALL: 27 runs, 0 reach a warn
// NATIVE-SMALL-NOT: crash
// RUN: clang-19 -O1 -fsanitize=signed-integer-overflow -fsanitize-trap=all -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --fork -1:1 2147483646:2147483647 -1:1 2147483646:2147483647 -1:1 2147483646:2147483647 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: 21 runs, 0 reach a warn
// NATIVE-BUG-NEXT: 16 runs end in a crash
//
// RUN: %horn --quelmar --svcomp --check-overflow | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp --check-overflow | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp --check-overflow | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp --check-overflow | FileCheck --check-prefix=UNSAFE %s
// At -O0 with mem2reg, the loops test first and keep their shape as written.
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp --check-overflow | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp --check-overflow | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
//
// The bounded script at --unwind 4 (z3 and cvc5; the replay does not
// follow the overflow warns of an unwound entry yet): the twin's overflow
// is found; the program's is not within the bound, and a run goes beyond
// it.
// RUN: clang-19 -O1 -fno-discard-value-names -I %S/../../../include -emit-llvm -S -DBUG %s -o %t.bug.ll
// RUN: quelmar --smt2 --svcomp --check-overflow --unwind 4 %t.bug.ll -o %t.bug.smt2
// RUN: %solve %t.bug.smt2 | FileCheck --check-prefix=FOUND %s
// RUN: clang-19 -O1 -fno-discard-value-names -I %S/../../../include -emit-llvm -S %s -o %t.ll
// RUN: quelmar --smt2 --svcomp --check-overflow --unwind 4 %t.ll -o %t.bounded.smt2
// RUN: %solve %t.bounded.smt2 | FileCheck --check-prefix=BOUNDED %s
// RUN: quelmar --smt2 --svcomp --check-overflow --unwind 4 --unwind-check %t.ll -o %t.cut.smt2
// RUN: %solve %t.cut.smt2 | FileCheck --check-prefix=FOUND %s
// FOUND: verdict: sat
// BOUNDED: verdict: unsat
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int s = 0;
  while (__VERIFIER_nondet_int()) {
    int x = __VERIFIER_nondet_int();
#ifdef BUG
    if (x > 0)
#else
    if (x > 0 && x <= 1000 && s <= 1000000)
#endif
      s += x;
  }
  return s;
}
