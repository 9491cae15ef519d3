// --c-assert: a failing assert is a warn (glibc's assert calls
// __assert_fail, which does not return). The assertion holds for every x
// that the stops let through, unless the variant lets 1000 through too.
// The unreachable after __assert_fail is no undefined behaviour: --check-ub
// adds no warn there. Without --c-assert, __assert_fail is an ordinary
// call, and the function has no warn.
// RUN: %verdict --quelmar --c-assert | FileCheck --check-prefix=HOLDS %s
// RUN: %verdict -DWIDER --quelmar --c-assert | FileCheck --check-prefix=FAILS %s
// RUN: %verdict -DWIDER --quelmar --check-ub --c-assert | FileCheck --check-prefix=FAILS %s
// RUN: FileCheck --check-prefix=SCRIPT --implicit-check-not=ub_ --input-file=%t.smt2 %s
// RUN: quelmar --smt2 %t.ll -o - | FileCheck --check-prefix=PLAIN %s
// HOLDS: verdict: unsat
// FAILS: verdict: sat
// FAILS-NEXT: replay: warn reached (f, a@0@x=1000)
// SCRIPT: (declare-fun warn_0 () Bool)
// SCRIPT: (assert (and warn_0 (not (or stop_0 stop_1))))
// PLAIN: (assert false)
#include <assert.h>
#include "verif.h"
void f(int x) {
  if (x < 0)
    verif_stop();
#ifdef WIDER
  if (x > 1000)
#else
  if (x > 999)
#endif
    verif_stop();
  assert(x < 1000);
}
