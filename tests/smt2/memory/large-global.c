// A global's initial bytes are one constant array and the stores of the
// bytes that differ from its most common one: a MiB of zeros with three
// other bytes is a script of a few KB, and a read from the middle of it
// has the answer the array's text gives. BIG holds 7 at 500000 only and 9
// at its end, so t[i] == 7 for that i alone and t[i] == 8 for none; TABLE
// is 64 ints of mostly different bytes (t[k] = 37 k + 11, written out by
// the macros below, each byte an equality), where t[i] == 37 * 40 + 11 for
// i == 40 alone. Both as a constant and as a global the program writes
// (-DWRITTEN, its initial bytes the same).
// RUN: %cases
// CASES: quelmar: --entry main
// CASES: levels: O0 front O1
// CASE: -DBIG -DV=7 | native 500000 => warn after 1 inputs; end | native 499999 => end | sat => (main, __VERIFIER_nondet_int()=500000)
// CASE: -DBIG -DV=8 | unsat
// CASE: -DBIG -DV=7 -DWRITTEN | native 500000 => warn after 1 inputs; end | sat => (main, __VERIFIER_nondet_int()=500000)
// CASE: -DBIG -DV=9 -DWRITTEN | sat => (main, __VERIFIER_nondet_int()=1048575)
// CASE: -DTABLE -DV=1491 | native 40 => warn after 1 inputs; end | native 41 => end | sat => (main, __VERIFIER_nondet_int()=40)
// (clang's -O1 folds the search of this small table for a value it lacks.)
// CASES: levels: O0 front
// CASE: -DTABLE -DV=1492 | unsat
// The script of BIG stays small: its size does not grow with the array.
// RUN: clang-19 -O1 -I %S/../../../include -DBIG -DV=7 -emit-llvm -S %s -o %t.big.ll
// RUN: quelmar --smt2 --entry main %t.big.ll -o %t.big.smt2
// RUN: %python -c "import os, sys; n = os.path.getsize(sys.argv[1]); print('small' if n < 20000 else 'large: %%d bytes' %% n)" %t.big.smt2 | FileCheck --check-prefix=SIZE %s
// SIZE: small
#include "verif.h"
int __VERIFIER_nondet_int(void);

#ifdef WRITTEN
#define CONST
#else
#define CONST const
#endif

#ifdef BIG
#define N (1 << 20)
static CONST unsigned char t[N] = {1, [500000] = 7, [N - 1] = 9};
#endif
#ifdef TABLE
#define N 64
#define R1(k) 37 * (k) + 11,
#define R4(k) R1(k) R1(k + 1) R1(k + 2) R1(k + 3)
#define R16(k) R4(k) R4(k + 4) R4(k + 8) R4(k + 12)
#define R64(k) R16(k) R16(k + 16) R16(k + 32) R16(k + 48)
static CONST unsigned int t[N] = {R64(0)};
#endif

int main(void) {
  int i = __VERIFIER_nondet_int();
#ifdef WRITTEN
  t[N - 2] = 0;
#endif
  if (i >= 0 && i < N && t[i] == V)
    verif_warn();
  return 0;
}
