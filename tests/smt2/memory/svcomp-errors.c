// Memory errors under SV-COMP's reading (--svcomp): an access outside
// every live object does not end the run. A load there reads arbitrary
// bytes, a store changes no object, and the run goes on to the error call
// after it, which SV-COMP's tasks count as reached (under LLVM's meaning,
// without --svcomp, the run ends at the access and no run reaches it).
// Each case reaches reach_error() after a memory error of its kind:
//   NULLREAD   *q with q null when the input c is 0, then the error if c == 0
//   NULLWRITE  *q = 2, the same
//   OOB        a[c] of int a[4] with c == 4, then the error if c == 4
//   UAF        *p after free(p) when c == 7, then the error if c == 7
// and has a twin (-DSAFE) whose error needs what no run has: a value read
// through a valid pointer other than the one stored (a read outside reads
// arbitrary bytes, but not there). With --check-memory, the mem_ warn of
// the access is reached in both.
//
// The error runs of OOB and UAF exist natively (the read outside does not
// crash): %verdict replays them, the harness at -O0 and -O1. A native run
// through null crashes, so the null cases are checked by their text, and
// --explain shows that the model is a run of the script that passes the
// access. At -O1 clang itself drops the error call of NULLWRITE (it takes
// the store through null as never executed), so that case is built at -O0
// only; and at -O1 the loads that the error does not need are gone (the
// error is reached under LLVM's meaning too), as is the load after free of
// UAF's twin.
// Each case under --svcomp, with --check-memory, and under LLVM's meaning
// (--entry main --warn-on reach_error); where the run exists natively, its
// verdict too, replayed.
// RUN: %cases
// CASES: quelmar: --svcomp
// CASES: levels: O0
// CASE: -fno-inline -DNULLREAD | script --svcomp => sat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DNULLREAD -DSAFE | script --svcomp => unsat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DNULLWRITE | script --svcomp => sat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DNULLWRITE -DSAFE | script --svcomp => unsat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DOOB | sat | script --svcomp => sat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DOOB -DSAFE | script --svcomp => unsat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DUAF | sat | script --svcomp => sat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DUAF -DSAFE | script --svcomp => unsat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASES: levels: O1
// CASE: -fno-inline -DNULLREAD | script --svcomp => sat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => sat
// CASE: -fno-inline -DNULLREAD -DSAFE | script --svcomp => unsat | script --svcomp --check-memory => unsat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DOOB | sat | script --svcomp => sat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => sat
// CASE: -fno-inline -DOOB -DSAFE | script --svcomp => unsat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => unsat
// CASE: -fno-inline -DUAF | sat | script --svcomp => sat | script --svcomp --check-memory => sat | script --entry main --warn-on reach_error => sat
// CASE: -fno-inline -DUAF -DSAFE | script --svcomp => unsat | script --svcomp --check-memory => unsat | script --entry main --warn-on reach_error => unsat
//
// The run through null, as --explain reads z3's model: c = 0, the load,
// the error. The script's head says how it reads memory.
// RUN: rm -rf %t.d && mkdir %t.d
// RUN: clang-19 -O0 -Xclang -disable-O0-optnone -fno-inline -fno-discard-value-names -emit-llvm -S -DNULLREAD %s -o %t.d/NULLREAD-O0.ll
// RUN: quelmar --smt2 --svcomp %t.d/NULLREAD-O0.ll -o %t.d/null.smt2
// RUN: z3 -model %t.d/null.smt2 > %t.d/null.model
// RUN: quelmar --smt2 --svcomp %t.d/NULLREAD-O0.ll --explain %t.d/null.model -o - | FileCheck --check-prefix=NULL %s
// RUN: FileCheck --check-prefix=HEAD --input-file=%t.d/null.smt2 %s
// NULL:      __VERIFIER_nondet_int() = 0 at function 'main', block 'entry'
// NULL:      warn warn_0 reached at function 'main', block 'if.then' (reach_error)
// HEAD: ; memory errors: an access outside every live object (null, out of bounds, freed; misaligned or through a poison pointer too) reads arbitrary bytes and writes none, a free of what is not a live heap block's start frees nothing, a memcpy between overlapping ranges writes arbitrary bytes, and the run goes on
#include <stdlib.h>
extern void __assert_fail(const char *, const char *, unsigned int,
                          const char *) __attribute__((__nothrow__, __leaf__))
__attribute__((__noreturn__));
void reach_error() { __assert_fail("0", "errors.c", 3, "reach_error"); }
extern int __VERIFIER_nondet_int(void);
int main() {
  int c = __VERIFIER_nondet_int();
  int x = 1;
#if defined(NULLREAD) || defined(NULLWRITE)
  int *q = c ? &x : 0;
#ifdef NULLREAD
  int v = *q;
#define V 1
#else
  *q = 2;
  int v = x;
#define V 2
#endif
#ifdef SAFE
  if (c != 0 && v != V)
#else
  if (c == 0)
#endif
    reach_error();
#elif defined(OOB)
  int a[4] = {x, x, x, x};
  if (c < 0 || c > 4)
    return 0;
  int v = a[c];
#ifdef SAFE
  if (c < 4 && v != 1)
#else
  if (c == 4)
#endif
    reach_error();
#elif defined(UAF)
  int *p = malloc(sizeof(int));
  *p = c;
  if (c == 7)
    free(p);
  int v = *p;
#ifdef SAFE
  if (c != 7 && v != c)
#else
  if (c == 7)
#endif
    reach_error();
#endif
  return 0;
}
