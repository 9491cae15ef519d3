// Unsigned wrap-around that matters. The program adds 2^31 to a as many
// times as the inputs say and counts the passes in i: in 32 bits a is then
// x + (i % 2) * 2^31, since two additions wrap back to x. With mathematical
// integers (or 64 bits: -DWIDE) a is x + i * 2^31 and two passes reach the
// warn. The twin (-DBUG) multiplies 1 by 256 as many times as the inputs
// say: never 0 with mathematical integers, but 0 in 32 bits after four
// passes (256^4 == 2^32).
//
// Natively, every run with x from 0 to 3 and the exit inputs from -1 to 1.
//
// The Horn clauses at -O1, -O2 and at -O0 with mem2reg, where the loops
// test first and keep their shape as written.
//
// The twin's loop tests first (its header reads the input), so its four
// passes arrive at the header five times: --unwind 5 finds the warn, and
// --unwind 4 does not.
// RUN: %cases
// CASES: quelmar: --svcomp
// CASES: levels: O1 O2 O0+mem2reg
// CASE: | native --all 0:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 => 252 runs, 0 reach a warn | horn => safe exact
// CASE: -DBUG | native --all -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 => warn after 5 inputs: 16 runs, the first -1 -1 -1 -1 0; ...; 127 runs, 112 reach a warn | horn => unsafe
// CASES: levels: O1
// CASE: -DWIDE | native --all 0:3 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 => warn after 4 inputs: 16 runs, the first 0 -1 -1 0; ...; 252 runs, 240 reach a warn | horn => unsafe
// CASES: quelmar: --svcomp --unwind 5
// CASE: -DBUG | sat => (main, {{.*}})
// CASES: quelmar: --svcomp --unwind 4
// CASE: -DBUG | unsat
// CASE: -DWIDE | sat => (main, {{.*}})
// CASE: | unsat
// CASES: quelmar: --svcomp --unwind 4 --unwind-check
// CASE: | sat => cut_0@loop@main@while.body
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
