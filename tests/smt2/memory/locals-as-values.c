// At --opt O0 the prepare stage makes a value of each local whose every
// access is valid (loaded and stored at its address, as its type, each load
// after a store, within its lifetime); the others stay in memory. The
// answers must not change with that: each case is run on clang's module of
// -O0 (no lifetimes marked) and of -O1's front end (lifetimes marked), both
// without LLVM's passes, translated with --opt O0 (locals promoted) and
// --opt O1 (LLVM's pipeline), and the verdicts agree with the native runs.
//   SUM     locals written before every read, a block-scope one in a loop:
//           s == 9 for x == 2 only
//   ADDR    a local whose address is taken and written through: x + 1 == 3
//   OOB     a[i] = 1 into int a[4] for i up to 4: a[4] is out of bounds,
//           which --check-memory reports (its twin -DSAFE stops at 3)
//   SCOPE   a local read through a pointer after its block ends: C leaves
//           it undefined; the native -O0 run reads what was written there
//   MAYBE   a local written on one path only, read on both (unwritten: a
//           value of LLVM's undef, or with --uninit nondet an input):
//           x == 0 where input() is 0 and the local is zero, as native runs
//           with -ftrivial-auto-var-init=zero have it
//   TWICE   a local never written, read twice: the reads differ only as
//           undef (--uninit undef), never as the one input of --uninit
//           nondet; no native run reaches the warn
//   AGAIN   a block-scope local of a loop, written in the first pass, read
//           in the second: indeterminate again at the start of the second
//           pass where the front end marks the lifetime (-O1's), as native
//           runs with -ftrivial-auto-var-init=pattern have it
// RUN: %cases
// CASES: quelmar: --entry main --unwind 4
// CASES: inputs: --fork -3:5
// CASES: native: -O0 -fsanitize=address -ftrivial-auto-var-init=zero
// CASES: levels: O0 front
// CASE: -DSUM | native => warn after 1 inputs: 1 runs, the first 2; 9 runs, 1 reach a warn | sat --opt O0 => (main, __VERIFIER_nondet_int()=2) | sat --opt O1 => (main, __VERIFIER_nondet_int()=2)
// CASE: -DADDR | native => warn after 1 inputs: 1 runs, the first 2; 9 runs, 1 reach a warn | sat --opt O0 => (main, __VERIFIER_nondet_int()=2) | sat --opt O1 => (main, __VERIFIER_nondet_int()=2)
// CASE: -DOOB | native => 9 runs, 0 reach a warn; 1 runs end in a crash | crash 4 => stack-buffer-overflow | script --entry main --unwind 4 --check-memory --opt O0 => sat | script --entry main --unwind 4 --check-memory --opt O1 => sat
// CASE: -DOOB -DSAFE | native => 9 runs, 0 reach a warn | script --entry main --unwind 4 --check-memory --opt O0 => unsat | script --entry main --unwind 4 --check-memory --opt O1 => unsat
// CASE: -DMAYBE | native => warn after 1 inputs: 1 runs, the first 0; 9 runs, 1 reach a warn | script --entry main --unwind 4 --opt O0 => sat | script --entry main --unwind 4 --opt O0 --uninit nondet => sat | script --entry main --unwind 4 --opt O1 --uninit nondet => sat
// CASE: -DTWICE | native => 1 runs, 0 reach a warn | script --entry main --unwind 4 --opt O0 => sat | script --entry main --unwind 4 --opt O0 --uninit nondet => unsat | script --entry main --unwind 4 --opt O1 --uninit nondet => unsat
// The native -O0 run reads the bytes a dead local left (no sanitizer: it
// stops such a run); clang's module of -O0, which marks no lifetimes, is
// that program.
// CASES: native: -O0
// CASES: levels: O0
// CASE: -DSCOPE | native => warn after 1 inputs: 1 runs, the first 3; 9 runs, 1 reach a warn | sat --opt O0 => (main, __VERIFIER_nondet_int()=3)
// CASES: native: -O0 -ftrivial-auto-var-init=pattern
// CASES: levels: front
// CASE: -DAGAIN | native => warn after 0 inputs: 1 runs, the first; 1 runs, 1 reach a warn | script --entry main --unwind 4 --opt O0 --uninit nondet => sat | script --entry main --unwind 4 --opt O1 --uninit nondet => sat
#include "verif.h"
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int

int main(void) {
#ifdef SUM
  int x = input();
  int s = 0;
  for (int k = 0; k < 3; k++) {
    int t = x + k;
    s += t;
  }
  if (s == 9)
    verif_warn();
#endif
#ifdef ADDR
  int x = input();
  int *p = &x;
  *p += 1;
  if (x == 3)
    verif_warn();
#endif
#ifdef OOB
  int a[4] = {0};
  int i = input();
#ifdef SAFE
  if (i >= 0 && i < 4)
#else
  if (i >= 0 && i <= 4)
#endif
    a[i] = 1;
  return a[0];
#endif
#ifdef SCOPE
  int *p;
  {
    int y = input();
    p = &y;
  }
  if (*p == 3)
    verif_warn();
#endif
#ifdef MAYBE
  int x;
  if (input())
    x = 1;
  if (x == 0)
    verif_warn();
#endif
#ifdef TWICE
  int x;
  int a = x;
  int b = x;
  if (a != b)
    verif_warn();
#endif
#ifdef AGAIN
  for (int k = 0; k < 2; k++) {
    int v;
    if (k == 0)
      v = 5;
    else if (v != 5)
      verif_warn();
  }
#endif
  return 0;
}
