// One loop in two shapes. clang -O1 rotates it: the test n > 0 guards it
// and its header is the body (for.body), so N counts passes. At -O0 (made
// translatable by mem2reg, since memory is not modelled yet) the header is
// the test (for.cond): a run that makes K passes arrives there K + 1 times,
// the last to leave, and needs --unwind K + 1.
//   -DPASS: the warn needs pass 3 (i == 2, input 42), after which the loop
//     may end (n == 3). Rotated: --unwind 2 unsat, 3 sat. Top-tested:
//     --unwind 3 unsat, 4 sat.
//   -DSKIP: the warn needs n == -5, which never enters the loop. Rotated:
//     --unwind 0 sat, since the guard leaves the loop's header unreached
//     (runs with n > 0 reach its cut at once). Top-tested: every run
//     arrives at the test, so --unwind 0 is unsat with every run cut, and
//     --unwind 1 is sat.
//
// The shapes: the header of each.
// RUN: clang-19 -O1 -fno-discard-value-names -I %S/../../../include -DPASS -emit-llvm -S %s -o %t.o1.ll
// RUN: opt-19 -passes='print<loops>' -disable-output %t.o1.ll 2>&1 | FileCheck --check-prefix=LOOPS-O1 %s
// LOOPS-O1: Loop at depth 1 containing: %for.body<header>
// RUN: clang-19 -O0 -Xclang -disable-O0-optnone -fno-discard-value-names -I %S/../../../include -DPASS -emit-llvm -S %s -o - \
// RUN:   | opt-19 -passes=mem2reg,'print<loops>' -disable-output 2>&1 | FileCheck --check-prefix=LOOPS-O0 %s
// LOOPS-O0: Loop at depth 1 containing: %for.cond<header><exiting>,%for.body,
//
// Natively (built at -O0), every run with n from -6 to 4 and inputs 41 or
// 42. The model may have a value for the loop's input, which the run never
// reads (at -O1 the input has no symbol, its result being unused: the
// replay notes it gives 0).
// RUN: %cases
// CASES: native: -O0
// CASES: inputs: --all -6:4 41:42 41:42 41:42 41:42
// CASES: levels: O1
// CASE: -DPASS | native => warn after 4 inputs: 12 runs, the first 3 41 41 42; 37 runs, 12 reach a warn | unsat --unwind 2 | sat --unwind 3 => (main, v@0@call=3, v@0@call1@1={{[0-9]+}}, v@0@call1@2={{[0-9]+}}, v@0@call1@3=42); (main, input()=3, input()={{[0-9]+}}, input()={{[0-9]+}}, input()=42)
// CASE: -DSKIP | native => warn after 1 inputs: 1 runs, the first -5; 37 runs, 1 reach a warn | sat --unwind 0 => (main, v@0@call=4294967291{{.*}}; (main, input()=4294967291) | sat --unwind 0 --unwind-check => cut_0@loop@main@for.body
// CASES: levels: O0+mem2reg
// CASE: -DPASS | unsat --unwind 3 | sat --unwind 3 --unwind-check => cut_0@loop@main@for.cond | sat --unwind 4 => (main, v@0@call=3, v@0@call1@1={{[0-9]+}}, v@0@call1@2={{[0-9]+}}, v@0@call1@3=42{{(, v@0@call1@4=[0-9]+)?}}); (main, input()=3, input()={{[0-9]+}}, input()={{[0-9]+}}, input()=42)
// CASE: -DSKIP | unsat --unwind 0 | sat --unwind 0 --unwind-check => cut_0@loop@main@for.cond | sat --unwind 1 => (main, v@0@call=4294967291{{.*}}; (main, input()=4294967291)
#include "verif.h"
int input(void);
int main(void) {
  int n = input();
  for (int i = 0; i < n; i++) {
    int x = input();
#ifdef PASS
    if (i == 2 && x == 42)
      verif_warn();
#endif
  }
#ifdef SKIP
  if (n == -5)
    verif_warn();
#endif
  return 0;
}
