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
// Natively, every run with n from -6 to 4 and inputs 41 or 42.
// RUN: clang-19 -O0 -I %S/../../../include -Dmain=program -DPASS %s %inputs/native.c -o %t.pass.exe
// RUN: %t.pass.exe --all -6:4 41:42 41:42 41:42 41:42 | FileCheck --match-full-lines --check-prefix=NATIVE-PASS %s
// NATIVE-PASS: warn after 4 inputs: 12 runs, the first 3 41 41 42
// NATIVE-PASS-NEXT: 37 runs, 12 reach a warn
// RUN: clang-19 -O0 -I %S/../../../include -Dmain=program -DSKIP %s %inputs/native.c -o %t.skip.exe
// RUN: %t.skip.exe --all -6:4 41:42 41:42 41:42 41:42 | FileCheck --match-full-lines --check-prefix=NATIVE-SKIP %s
// NATIVE-SKIP: warn after 1 inputs: 1 runs, the first -5
// NATIVE-SKIP-NEXT: 37 runs, 1 reach a warn
// The shapes: the header of each.
// RUN: clang-19 -O1 -fno-discard-value-names -I %S/../../../include -DPASS -emit-llvm -S %s -o %t.o1.ll
// RUN: opt-19 -passes='print<loops>' -disable-output %t.o1.ll 2>&1 | FileCheck --check-prefix=LOOPS-O1 %s
// LOOPS-O1: Loop at depth 1 containing: %for.body<header>
// RUN: clang-19 -O0 -Xclang -disable-O0-optnone -fno-discard-value-names -I %S/../../../include -DPASS -emit-llvm -S %s -o - \
// RUN:   | opt-19 -passes=mem2reg,'print<loops>' -disable-output 2>&1 | FileCheck --check-prefix=LOOPS-O0 %s
// LOOPS-O0: Loop at depth 1 containing: %for.cond<header><exiting>,%for.body,
//
// RUN: %verdict -DPASS --quelmar --unwind 2 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DPASS --quelmar --unwind 3 | FileCheck --check-prefix=PASS-O1 %s
// RUN: %verdict -DPASS -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --unwind 3 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DPASS -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --unwind 3 --unwind-check | FileCheck --check-prefix=CUT-O0 %s
// RUN: %verdict -DPASS -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --unwind 4 | FileCheck --check-prefix=PASS-O0 %s
// RUN: %verdict -DSKIP --quelmar --unwind 0 | FileCheck --check-prefix=SKIP %s
// RUN: %verdict -DSKIP --quelmar --unwind 0 --unwind-check | FileCheck --check-prefix=CUT-O1 %s
// RUN: %verdict -DSKIP -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --unwind 0 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DSKIP -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --unwind 0 --unwind-check | FileCheck --check-prefix=CUT-O0 %s
// RUN: %verdict -DSKIP -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --unwind 1 | FileCheck --check-prefix=SKIP %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// CUT-O0: verdict: sat
// CUT-O0-NEXT: cuts reached: cut_0@loop@main@for.cond{{$}}
// CUT-O1: verdict: sat
// CUT-O1-NEXT: cuts reached: cut_0@loop@main@for.body{{$}}
// PASS-O1: verdict: sat
// PASS-O1-NEXT: replay: warn reached (main, v@0@call=3, v@0@call1@1={{[0-9]+}}, v@0@call1@2={{[0-9]+}}, v@0@call1@3=42){{$}}
// PASS-O1-NEXT: replay original: warn reached (main, input()=3, input()={{[0-9]+}}, input()={{[0-9]+}}, input()=42){{$}}
// PASS-O0: verdict: sat
// PASS-O0-NEXT: replay: warn reached (main, v@0@call=3, v@0@call1@1={{[0-9]+}}, v@0@call1@2={{[0-9]+}}, v@0@call1@3=42{{(, v@0@call1@4=[0-9]+)?}}){{$}}
// PASS-O0-NEXT: replay original: warn reached (main, input()=3, input()={{[0-9]+}}, input()={{[0-9]+}}, input()=42){{$}}
// SKIP: verdict: sat
// The model may have a value for the loop's input, which the run never
// reads (at -O1 the input has no symbol, its result being unused: the
// replay notes it gives 0).
// SKIP-NEXT: replay: warn reached (main, v@0@call=4294967291{{.*}}
// SKIP-NEXT: replay original: warn reached (main, input()=4294967291){{$}}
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
