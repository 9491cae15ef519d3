// The loop runs n times, and verif_assume bounds n by 5 and each input x by
// 0..3. So no run makes more than 5 passes: --unwind 5 covers every run
// (cut unsat) and the warn after the loop, s > 15, is then proven
// unreachable (warn unsat too); --unwind 4 leaves n == 5 beyond the bound
// (cut sat: unknown). With -DBUG the warn inside the loop needs s == 15,
// five passes of x == 3: sat at --unwind 5, unsat at --unwind 4, and
// --unwind 5 still covers every run.
//
// Natively, every run with n from -1 to 6 and inputs from -1 to 4 (values
// outside the assumptions end the run where they are assumed).
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:6 -1:4 -1:4 -1:4 -1:4 -1:4 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 2273 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:6 -1:4 -1:4 -1:4 -1:4 -1:4 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 6 inputs: 1 runs, the first 5 3 3 3 3 3
// NATIVE-BUG-NEXT: 2273 runs, 1 reach a warn
//
// RUN: %verdict --quelmar --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 5 --unwind-check | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 9 --unwind-check | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict -DBUG --quelmar --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict -DBUG --quelmar --unwind 5 --unwind-check | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --unwind 5 | FileCheck --check-prefix=BUG %s
// RUN: %verdict -DBUG --quelmar --unwind 6 | FileCheck --check-prefix=BUG6 %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@for.body{{$}}
// BUG: verdict: sat
// BUG-NEXT: replay: warn reached (main, v@0@call=5, v@0@call3@1=3, v@0@call3@2=3, v@0@call3@3=3, v@0@call3@4=3, v@0@call3@5=3){{$}}
// BUG-NEXT: replay original: warn reached (main, input()=5, input()=3, input()=3, input()=3, input()=3, input()=3){{$}}
// BUG6: verdict: sat
// The model has a value for the input of pass 6 too, which the run never reads.
// BUG6-NEXT: replay: warn reached (main, v@0@call=5, v@0@call3@1=3, v@0@call3@2=3, v@0@call3@3=3, v@0@call3@4=3, v@0@call3@5=3, v@0@call3@6={{[0-9]+}}){{$}}
// BUG6-NEXT: replay original: warn reached (main, input()=5, input()=3, input()=3, input()=3, input()=3, input()=3){{$}}
#include "verif.h"
int input(void);
int main(void) {
  int n = input();
  verif_assume(n <= 5);
  int s = 0;
  for (int i = 0; i < n; i++) {
    int x = input();
    verif_assume(x >= 0 && x <= 3);
    s += x;
#ifdef BUG
    if (s == 15)
      verif_warn();
#endif
  }
#ifndef BUG
  if (s > 15)
    verif_warn();
#endif
  return 0;
}
