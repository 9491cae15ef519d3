// Globals written then read: bump(v) (noinline; --entry main inlines it)
// adds v to g, which starts at 5, counts its calls in count, which starts at
// 0, and points last, which starts null, at g. main calls it n times, up to
// 2, with the same x: g is then 5 + count * x, last is &g after a call and
// null before one, and the warn, which needs one of those to be false, is
// reached by no run. With -DBUG it needs g == 11 after two calls, read
// through last: x == 3, n >= 2. With --entry main the run starts with the
// globals' initialisers.
//
// Natively, every run with n from -1 to 3 and x from -1 to 4, each in a
// process of its own (a run changes the globals).
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --fork -1:3 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 30 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --fork -1:3 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 2 inputs: 2 runs, the first 2 3
// NATIVE-BUG-NEXT: 30 runs, 2 reach a warn
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()={{([2-9]|[1-9][0-9]+)}}, __VERIFIER_nondet_int()=3){{$}}
#include "verif.h"
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int g = 5;
int count;
int *last;
__attribute__((noinline)) void bump(int v) {
  g += v;
  count++;
  last = &g;
}
int main(void) {
  int n = input(), x = input();
  if (n > 0)
    bump(x);
  if (n > 1)
    bump(x);
#ifdef BUG
  if (g == 11 && count == 2 && *last == 11)
#else
  if (g != 5 + count * x || (count > 0 && last != &g) || (count == 0 && last))
#endif
    verif_warn();
  return 0;
}
