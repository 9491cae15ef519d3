// Mutual recursion: even(n) and odd(n) call each other with n - 1 down to
// 0, and even(n) says whether n is even, for every n >= 0. clang turns the
// pair into a loop at -O1 and -O2 (the calls are tail calls), so the
// recursion is kept at -O0 with mem2reg, where each function has a
// summary. With -DBUG odd(5) answers wrongly, and every even n >= 6 and
// odd n >= 5 reaches the warn.
//
// Natively, every run with n from -1 to 40.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:40 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 42 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:40 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 18 runs, the first 6
// NATIVE-BUG-NEXT: 42 runs, 18 reach a warn
//
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefixes=SAFE,SUMMARY %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefixes=UNSAFE,SUMMARY %s
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
// SUMMARY: ; sum@even: {{.*}}
// SUMMARY: ; sum@odd: {{.*}}
//
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_{{.*}}@call@{{even|odd}}{{.*}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
int odd(int n);
int even(int n) {
  if (n == 0)
    return 1;
  return odd(n - 1);
}
int odd(int n) {
  if (n == 0)
    return 0;
#ifdef BUG
  if (n == 5)
    return 1 - even(n - 1);
#endif
  return even(n - 1);
}
int main(void) {
  int n = __VERIFIER_nondet_int();
  if (n < 0)
    return 0;
  if (even(n) != (n % 2 == 0))
    verif_warn();
  return 0;
}
