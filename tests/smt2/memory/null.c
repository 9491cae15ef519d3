// Null pointers. malloc never gives null unless --malloc-may-fail says it
// may: the warn where p is null is reached by no run, and with the option
// it is (the replay cannot make malloc fail, so only the verdict is
// checked). With -DDEREF, q is p when the input c is nonzero and null
// otherwise, and q[c & 1] is read: through null that is undefined
// behaviour, which ends the run. The warn needs v == 7 with c == 0: no run
// reaches it. With -DBUG it needs c == 1: sat. (At -O1 clang moves the
// load under the test c == 1 when the warn needs it, which changes no
// verdict.)
//
// Natively, each run in a process of its own: the read through null
// crashes.
// RUN: for v in "" "-DDEREF" "-DDEREF -DBUG"; do \
// RUN:   echo "case $v:"; \
// RUN:   clang-19 -O1 -I %S/../../../include -Dmain=program $v %s %inputs/native.c -o %t.exe && \
// RUN:   %t.exe --fork -1:2; \
// RUN: done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE:      case :
// NATIVE-NEXT: 4 runs, 0 reach a warn
// NATIVE-NEXT: case -DDEREF:
// NATIVE-NEXT: 4 runs, 0 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: case -DDEREF -DBUG:
// NATIVE-NEXT: warn after 1 inputs: 1 runs, the first 1
// NATIVE-NEXT: 4 runs, 1 reach a warn
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: quelmar --smt2 --entry main --malloc-may-fail %t.ll -o %t.fail.smt2 && %solve %t.fail.smt2 | FileCheck --check-prefix=MAY-FAIL %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: quelmar --smt2 --entry main --malloc-may-fail %t.ll -o %t.fail.smt2 && %solve %t.fail.smt2 | FileCheck --check-prefix=MAY-FAIL %s
// RUN: %verdict -DDEREF --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DDEREF -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DDEREF -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DDEREF -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// MAY-FAIL: verdict: sat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=1){{$}}
#include "verif.h"
#include <stdlib.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
  int *p = malloc(2 * sizeof(int));
  int c = input();
#ifdef DEREF
  p[0] = p[1] = 7;
  int *q = c ? p : NULL;
  int v = q[c & 1];
#ifdef BUG
  if (v == 7 && c == 1)
#else
  if (v == 7 && c == 0)
#endif
    verif_warn();
#else
  if (!p) {
    verif_warn();
    return 0;
  }
  p[0] = p[1] = c;
  c = p[c & 1];
#endif
  free(p);
  return c;
}
