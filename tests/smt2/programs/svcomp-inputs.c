// With --svcomp, __VERIFIER_nondet_int returns a value of its type, never
// undef or poison (SV-COMP's meaning; the declaration has no noundef, and
// LLVM would let it return poison). So under --check-ub the branch on x is
// not a branch on poison: x is at most 999 after the assumption, x + 1
// and 2 * (x + 1) never wrap, and no run has undefined behaviour. With
// -DWRAP the assumption leaves x up to INT_MAX: beyond INT_MAX / 2,
// 2 * (x + 1) wraps (an nsw multiplication: poison, and the branch on
// y < 0 is undefined behaviour).
// At -O0 with mem2reg, so that clang keeps the additions and the branches
// as written.
//
// Natively, with UBSan's check of signed overflow (a run that overflows
// ends in a crash), x at the edges of each range.
// RUN: clang-19 -O0 -fsanitize=signed-integer-overflow -fsanitize-trap=all -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: for r in 0:3 996:1002 2147483645:2147483647; do %t.exe --fork $r; done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 4 runs, 0 reach a warn
// NATIVE-NEXT: 7 runs, 0 reach a warn
// NATIVE-NEXT: 3 runs, 0 reach a warn
// NATIVE-NOT: crash
// RUN: clang-19 -O0 -fsanitize=signed-integer-overflow -fsanitize-trap=all -I %S/../../../include -Dmain=program -DWRAP %s %inputs/native.c -o %t.wrap.exe
// RUN: for r in 0:3 996:1002 2147483645:2147483647; do %t.wrap.exe --fork $r; done | FileCheck --match-full-lines --check-prefix=NATIVE-WRAP %s
// NATIVE-WRAP: 4 runs, 0 reach a warn
// NATIVE-WRAP-NEXT: 7 runs, 0 reach a warn
// NATIVE-WRAP-NEXT: 3 runs, 0 reach a warn
// NATIVE-WRAP-NEXT: 3 runs end in a crash
//
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp --check-ub | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp --check-overflow | FileCheck --check-prefix=UNSAT %s
// The wrap is no warn call of the program, which a replay could follow: the
// native run above shows it; both solvers find it.
// RUN: clang-19 -O0 -Xclang -disable-O0-optnone -fno-discard-value-names -I %S/../../../include -emit-llvm -S -DWRAP %s -o %t.wrap0.ll
// RUN: opt-19 -S -passes=mem2reg %t.wrap0.ll -o %t.wrap.ll
// RUN: quelmar --smt2 --svcomp --check-ub %t.wrap.ll -o %t.wrap-ub.smt2
// RUN: %solve %t.wrap-ub.smt2 | FileCheck --check-prefix=SAT %s
// RUN: quelmar --smt2 --svcomp --check-overflow %t.wrap.ll -o %t.wrap-ovf.smt2
// RUN: %solve %t.wrap-ovf.smt2 | FileCheck --check-prefix=SAT %s
// UNSAT: verdict: unsat
// SAT: verdict: sat
#include "verif.h"
int __VERIFIER_nondet_int(void);
int main(void) {
  int x = __VERIFIER_nondet_int();
#ifdef WRAP
  verif_assume(x >= 0);
#else
  verif_assume(x >= 0 && x < 1000);
#endif
  int y = x + 1;
  if (x > 500)
    y = 2 * y;
  if (y < 0)
    verif_warn();
  return y & 1;
}
