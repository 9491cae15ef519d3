// exit, _Exit, abort and every function that does not return end the run
// where they are called. That is no undefined behaviour: --check-ub adds no
// warn at the unreachable that follows them (every run that called exit(0)
// used to be a ub warn). A warn before the call is reached; without it the
// function has no warn call (NO-WARN-CALL) and is unsat.
// RUN: for leave in "exit(0)" "_Exit(1)" "abort()" "leave(2)"; do \
// RUN:   echo "$leave"; \
// RUN:   %verdict "-DLEAVE=$leave" --quelmar --check-ub || echo FAILED; \
// RUN:   FileCheck --check-prefix=SCRIPT --implicit-check-not=ub_ --input-file=%t.smt2 %s || echo FAILED; \
// RUN:   %verdict "-DLEAVE=$leave" -DNO_WARN --quelmar --check-ub | grep verdict || echo FAILED; \
// RUN: done > %t.txt
// RUN: FileCheck --implicit-check-not=FAILED --input-file=%t.txt %s
// CHECK-LABEL: exit(0)
// CHECK: verdict: sat
// CHECK-NEXT: replay: warn reached (f, a@0@x=3)
// CHECK-NEXT: verdict: unsat
// CHECK-LABEL: _Exit(1)
// CHECK: verdict: sat
// CHECK-NEXT: replay: warn reached (f, a@0@x=3)
// CHECK-NEXT: verdict: unsat
// CHECK-LABEL: abort()
// CHECK: verdict: sat
// CHECK-NEXT: replay: warn reached (f, a@0@x=3)
// CHECK-NEXT: verdict: unsat
// CHECK-LABEL: leave(2)
// CHECK: verdict: sat
// CHECK-NEXT: replay: warn reached (f, a@0@x=3)
// CHECK-NEXT: verdict: unsat
// SCRIPT: (declare-fun warn_0 () Bool)
// SCRIPT: (assert warn_0)
#include <stdlib.h>
#include "verif.h"
void leave(int) __attribute__((noreturn));
void f(int x) {
  if (x == 3) {
#ifndef NO_WARN
    verif_warn();
#endif
    LEAVE;
  }
}
