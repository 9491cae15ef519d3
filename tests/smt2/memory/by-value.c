// Structures passed and returned by value: divide returns {x / y, x % y}
// and swap exchanges the fields, each as clang's ABI has it (two longs in
// registers: at -O0 a load and a store of the whole { i64, i64 }, the
// fields taken out with extractvalue). With y from 1 to 8 and x from 0 to
// 100 (else the run returns), p = swap(divide(x, y)) holds the remainder
// first: the warn needs p.r * y + p.q != x or p.q >= y, and no run reaches
// it. With -DBUG it needs p.r == 7 and p.q == 3: x == 7 * y + 3 with y > 3.
//
// Natively, every run with x from -1 to 101 and y from -1 to 9.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:101 -1:9 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 1133 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:101 -1:9 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 5 runs, the first 31 4
// NATIVE-BUG-NEXT: 1133 runs, 5 reach a warn
//
// At -O0 and -O1, the same verdicts, and the scripts are exact.
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: sed -n 3p %t.smt2 | FileCheck --check-prefix=EXACT %s
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// EXACT: ; approximations: none, the script is exact for the bounds given
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()={{[0-9]+}}, __VERIFIER_nondet_int()={{[4-8]}}){{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
struct pair {
  long q, r;
};
struct pair divide(long x, long y) {
  struct pair p;
  p.q = x / y;
  p.r = x % y;
  return p;
}
struct pair swap(struct pair p) {
  struct pair s = {p.r, p.q};
  return s;
}
int main(void) {
  long x = __VERIFIER_nondet_int(), y = __VERIFIER_nondet_int();
  if (y <= 0 || y > 8 || x < 0 || x > 100)
    return 0;
  struct pair p = swap(divide(x, y));
#ifdef BUG
  if (p.r == 7 && p.q == 3)
#else
  if (p.r * y + p.q != x || p.q >= y)
#endif
    verif_warn();
  return 0;
}
