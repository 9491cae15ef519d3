// Constant global tables and strings, indexed by inputs i, j and k (guarded
// to 0..3): names[i][j], a character of one of "zero", "one", "two",
// "three" (each 4 bytes at least, with its nul), primes[i + j] (the first
// eight primes) and s[k] of s = "abc" (k == 3 is its nul). An 'e' is at
// (i, j) (0, 1), (1, 2) and (3, 3), where primes[i + j] is 3, 7 and 17; with
// s[k] in 'a', 'b', 'c' and 0 the sum primes[i + j] + s[k] is never
// 5 + 'b' == 103: no run reaches the warn. With -DBUG it needs 7 + 'c':
// only i == 1, j == 2, k == 2. At -O1 clang makes the internal table of
// pointers names a table of 32-bit offsets read by llvm.load.relative (its
// entries constant expressions of the strings' addresses); -DEXTERN gives
// names external linkage, which keeps it a table of pointers.
//
// Natively, every run with i, j and k from -1 to 4.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:4 -1:4 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 216 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:4 -1:4 -1:4 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 1 runs, the first 1 2 2
// NATIVE-BUG-NEXT: 216 runs, 1 reach a warn
// RUN: clang-19 -O1 -fno-discard-value-names -I %S/../../../include -S -emit-llvm %s -o - | FileCheck --check-prefix=RELATIVE %s
// RELATIVE: @llvm.load.relative
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DEXTERN --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DEXTERN -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DEXTERN -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DEXTERN -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=1, __VERIFIER_nondet_int()=2, __VERIFIER_nondet_int()=2){{$}}
#include "verif.h"
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
#ifdef EXTERN
const char *const names[] = {"zero", "one", "two", "three"};
#else
static const char *const names[] = {"zero", "one", "two", "three"};
#endif
const int primes[8] = {2, 3, 5, 7, 11, 13, 17, 19};
int main(void) {
  const char *s = "abc";
  int i = input(), j = input(), k = input();
  if (i < 0 || i > 3 || j < 0 || j > 3 || k < 0 || k > 3)
    return 0;
#ifdef BUG
  if (names[i][j] == 'e' && primes[i + j] + s[k] == 7 + 'c')
#else
  if (names[i][j] == 'e' && primes[i + j] + s[k] == 5 + 'b')
#endif
    verif_warn();
  return 0;
}
