// Unsigned wrap-around that matters. The program adds 2^31 to a as many
// times as the inputs say and counts the passes in i: in 32 bits a is then
// x + (i % 2) * 2^31, since two additions wrap back to x. With mathematical
// integers (or 64 bits: -DWIDE) a is x + i * 2^31 and two passes reach the
// warn. The twin (-DBUG) multiplies 1 by 256 as many times as the inputs
// say: never 0 with mathematical integers, but 0 in 32 bits after four
// passes (256^4 == 2^32).
//
// Natively, every run with x from 0 to 3 and the exit inputs from -1 to 1.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 0:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 252 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DWIDE %s %inputs/native.c -o %t.wide.exe
// RUN: %t.wide.exe --all 0:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-WIDE %s
// NATIVE-WIDE: warn after 4 inputs: 16 runs, the first 0 -1 -1 0
// NATIVE-WIDE: 252 runs, 240 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 5 inputs: 16 runs, the first -1 -1 -1 -1 0
// NATIVE-BUG: 127 runs, 112 reach a warn
//
// RUN: %horn --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -O2 --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DWIDE --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// RUN: %horn -DBUG -O2 --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// At -O0 with mem2reg, the loops test first and keep their shape as written.
// RUN: %horn -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=SAFE %s
// RUN: %horn -DBUG -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar --svcomp | FileCheck --check-prefix=UNSAFE %s
// SAFE: z3 horn: safe
// SAFE: ; approximations: none, the clauses are exact
// UNSAFE: z3 horn: unsafe
//
// The twin's loop tests first (its header reads the input), so its four
// passes arrive at the header five times: --unwind 5 finds the warn, and
// --unwind 4 does not.
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 5 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict -DBUG --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict -DWIDE --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=FOUND %s
// RUN: %verdict --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=BOUNDED %s
// RUN: %verdict --quelmar --svcomp --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// FOUND: verdict: sat
// FOUND: replay original: warn reached (main, {{.*}})
// BOUNDED: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@while.body{{$}}
#include "verif.h"
int __VERIFIER_nondet_int(void);
#ifdef WIDE
typedef unsigned long long T;
#else
typedef unsigned T;
#endif
int main(void) {
#ifdef BUG
  T a = 1;
  while (__VERIFIER_nondet_int())
    a *= 256;
  if (a == 0)
    verif_warn();
#else
  T x = (unsigned)__VERIFIER_nondet_int(), a = x;
  unsigned i = 0;
  while (__VERIFIER_nondet_int()) {
    a += 0x80000000u;
    i++;
  }
  if (a != x + (i % 2) * 0x80000000u)
    verif_warn();
#endif
  return 0;
}
