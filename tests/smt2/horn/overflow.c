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
//
// The Horn clauses at -O1, -O2 and at -O0 with mem2reg, where the loops
// test first and keep their shape as written.
//
// The bounded script at --unwind 4 (z3 and cvc5; the replay does not
// follow the overflow warns of an unwound entry yet): the twin's overflow
// is found; the program's is not within the bound, and a run goes beyond
// it.
// RUN: %cases
// CASES: native: -O1 -fsanitize=signed-integer-overflow -fsanitize-trap=all
// CASES: quelmar: --svcomp --check-overflow
// CASES: levels: O1 O2 O0+mem2reg
// CASE: | native --fork -1:1 2147483646:2147483647 -1:1 2147483646:2147483647 -1:1 2147483646:2147483647 -1:1 => 85 runs, 0 reach a warn | native --fork 1:1 999:1001 1:1 999:1001 1:1 999:1001 -1:1 => 27 runs, 0 reach a warn | horn => safe exact
// CASE: -DBUG | native --fork -1:1 2147483646:2147483647 -1:1 2147483646:2147483647 -1:1 2147483646:2147483647 -1:1 => 21 runs, 0 reach a warn; 16 runs end in a crash | horn => unsafe
// CASES: levels: O1
// CASE: | script --svcomp --check-overflow --unwind 4 => unsat | script --svcomp --check-overflow --unwind 4 --unwind-check => sat
// CASE: -DBUG | script --svcomp --check-overflow --unwind 4 => sat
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
