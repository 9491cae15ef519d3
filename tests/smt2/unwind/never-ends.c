// After the warn the program loops for ever: for (;;) with an empty body,
// or (-DODD) a loop whose only exit needs an odd number k to become 0 by
// adding 2, which it never does. No run that reaches the warn completes, so
// the warn question is unsat at every bound: it asks for a run that
// completes within the bounds. --unwind-check is sat at every bound, the run
// with x == 5 goes beyond it: the honest answer is "unknown", and raising
// the bound never changes it. Both inputs are read before the warn, so no
// call after it could end the run, and both are tested before it: a call's
// result may be poison (clang marks no C result noundef), and a k that is
// poison would make the loop's test undefined behaviour, which ends a run.
//
// Against that, -DCALL loops for ever calling input(): an external call may
// end the program (exit inside it), so the run that reaches the warn and
// ends in the loop's first call completes: --unwind 1 is sat (the replay
// ends the run in that call, as the run of the program then does), while
// --unwind 0 cuts the loop's entry before the call: unsat.
//
// Natively the run with x == 5 prints the warn and is still running when
// timeout stops it (status 124); the one with x == 4 ends.
// (k == 7 in both.)
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DODD %s %inputs/native.c -o %t.odd.exe
// RUN: for exe in %t.exe %t.odd.exe; do \
// RUN:   timeout 1 $exe 5 7; echo "status $?"; $exe 4 7; echo "status $?"; \
// RUN: done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: warn after 2 inputs
// NATIVE-NEXT: status 124
// NATIVE-NEXT: end
// NATIVE-NEXT: status 0
// NATIVE-NEXT: warn after 2 inputs
// NATIVE-NEXT: status 124
// NATIVE-NEXT: end
// NATIVE-NEXT: status 0
//
// RUN: %verdict --quelmar --unwind 1 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 10 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 1 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict --quelmar --unwind 10 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict -DODD --quelmar --unwind 1 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DODD --quelmar --unwind 10 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DODD --quelmar --unwind 1 --unwind-check | FileCheck --check-prefix=CUT-ODD %s
// RUN: %verdict -DODD --quelmar --unwind 10 --unwind-check | FileCheck --check-prefix=CUT-ODD %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// RUN: %verdict -DCALL --quelmar --unwind 0 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCALL --quelmar --unwind 1 | FileCheck --check-prefix=CALL %s
// RUN: %verdict -DCALL --quelmar --unwind 3 | FileCheck --check-prefix=CALL %s
// CALL: verdict: sat
// CALL-NEXT: replay: warn reached (main, v@0@call=5, v@0@call1=[[#]]{{.*}}), the run ends in call 2 (@input){{$}}
// CALL-NEXT: replay original: warn reached (main, input()=5, input()=[[#]], input() ends the run){{$}}
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@for.cond{{$}}
// CUT-ODD: verdict: sat
// CUT-ODD-NEXT: cuts reached: cut_0@loop@main@while.cond{{$}}
#include "verif.h"
int input(void);
int main(void) {
  int x = input();
  unsigned k = input();
  if (x == 5 && k != 0) {
    verif_warn();
#if defined(CALL)
    for (;;)
      input();
#elif defined(ODD)
    k |= 1;
    while (1) {
      k += 2;
      if (k == 0)
        break;
    }
#else
    for (;;)
      ;
#endif
  }
  return 0;
}
