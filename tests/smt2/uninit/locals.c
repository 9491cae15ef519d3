// Memory never written under SV-COMP's reading (--svcomp, or --uninit
// nondet): its bytes are inputs of the run, a value the solver chooses for
// each, the same at every read, never undef or poison. So a branch on such
// a value goes either way, and two reads of one byte agree. Each case reads
// v and w from memory the program never wrote, and calls reach_error():
//   LOCAL   an int local       ARRAY  a[i] of int a[8], a[0] written
//   STRUCT  t.b, t.a written   HEAP   p[i] of a malloc block, p[0] written
// where v == 0 (ZERO), where v == 0xaaaaaaaa (PATTERN) or where v != w
// (SAME). Native runs (i = 3) with clang's -ftrivial-auto-var-init=zero and
// =pattern, at -O0 and -O1, are runs of the program whose locals start so:
// the first reaches the ZERO errors, the second the PATTERN ones, and
// malloc's fresh block is zero under both. Every error reached natively
// must be reachable in the script (sat), and SAME, reached by no native
// run, is not (unsat). Under LLVM's meaning (--uninit undef), each load of
// a byte never written is undef of its own, and SAME is reachable (but at
// -O1, where clang has made the two loads one).
//
// RUN: rm -rf %t && mkdir %t
// RUN: for c in LOCAL ARRAY STRUCT HEAP; do for w in ZERO PATTERN SAME; do \
// RUN:   n=""; for o in -O0 -O1; do for init in zero pattern; do \
// RUN:     clang-19 $o -w -DNATIVE -ftrivial-auto-var-init=$init -D$c -D$w %s -o %t/$c$w.exe && \
// RUN:     { %t/$c$w.exe > /dev/null 2>&1; s=$?; }; \
// RUN:     if [ $s = 0 ]; then n="$n no"; else n="$n $init"; fi; \
// RUN:   done; done; \
// RUN:   echo "$c $w native:$n"; \
// RUN: done; done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE:LOCAL ZERO native: zero no zero no
// NATIVE-NEXT:LOCAL PATTERN native: no pattern no pattern
// NATIVE-NEXT:LOCAL SAME native: no no no no
// NATIVE-NEXT:ARRAY ZERO native: zero no zero no
// NATIVE-NEXT:ARRAY PATTERN native: no pattern no pattern
// NATIVE-NEXT:ARRAY SAME native: no no no no
// NATIVE-NEXT:STRUCT ZERO native: zero no zero no
// NATIVE-NEXT:STRUCT PATTERN native: no pattern no pattern
// NATIVE-NEXT:STRUCT SAME native: no no no no
// NATIVE-NEXT:HEAP ZERO native: zero pattern zero pattern
// NATIVE-NEXT:HEAP PATTERN native: no no no no
// NATIVE-NEXT:HEAP SAME native: no no no no
//
// The scripts, at -O0 (every local in memory) and at -O1 for the arrays
// and heap blocks, which clang keeps in memory there (it folds a scalar
// local never written to undef before quelmar sees it: the prepare stage's
// __quelmar_uninit calls are for that, tests in uninit-call.test).
// RUN: %cases
// CASES: levels: O0
// CASE: -fno-inline -DLOCAL -DZERO | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DLOCAL -DPATTERN | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DLOCAL -DSAME | script --svcomp => unsat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DARRAY -DZERO | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DARRAY -DPATTERN | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DARRAY -DSAME | script --svcomp => unsat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DSTRUCT -DZERO | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DSTRUCT -DPATTERN | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DSTRUCT -DSAME | script --svcomp => unsat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DHEAP -DZERO | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DHEAP -DPATTERN | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DHEAP -DSAME | script --svcomp => unsat | script --svcomp --uninit undef => sat
// CASES: levels: O1
// CASE: -fno-inline -DARRAY -DZERO | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DARRAY -DPATTERN | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DARRAY -DSAME | script --svcomp => unsat | script --svcomp --uninit undef => unsat
// CASE: -fno-inline -DHEAP -DZERO | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DHEAP -DPATTERN | script --svcomp => sat | script --svcomp --uninit undef => sat
// CASE: -fno-inline -DHEAP -DSAME | script --svcomp => unsat | script --svcomp --uninit undef => unsat
//
// --explain names the values a run reads where it reads them: the local of
// LOCAL, 0xaaaaaaaa, is the start value that quelmar gives it where it is
// made; the head of the script says how memory never written reads.
// RUN: clang-19 -O0 -Xclang -disable-O0-optnone -fno-inline -fno-discard-value-names -emit-llvm -S -DLOCAL -DPATTERN %s -o %t/LOCALPATTERN-O0.ll
// RUN: quelmar --smt2 --svcomp %t/LOCALPATTERN-O0.ll -o %t/local.smt2
// RUN: z3 -model %t/local.smt2 > %t/local.model
// RUN: quelmar --smt2 --svcomp %t/LOCALPATTERN-O0.ll --explain %t/local.model -o - | FileCheck --check-prefix=EXPLAIN %s
// RUN: FileCheck --check-prefix=HEAD --input-file=%t/local.smt2 %s
// EXPLAIN: block 'entry'
// EXPLAIN: __quelmar_uninit_i32() = -1431655766 (#xaaaaaaaa) at function 'main', block 'entry' (the initial value of a local not written yet)
// EXPLAIN: warn warn_0 reached at function 'main', block 'if.then' (reach_error)
// HEAD: ; memory never written (of allocas, malloc and realloc) holds inputs of the run: each byte a value of its own, the same at every read, never undef or poison
#include <stdlib.h>
extern void __assert_fail(const char *, const char *, unsigned int, const char *) __attribute__((__nothrow__, __leaf__)) __attribute__((__noreturn__));
void reach_error() { __assert_fail("0", "uninit.c", 3, "reach_error"); }
#ifdef NATIVE
int __VERIFIER_nondet_int(void) { return 3; }
#else
extern int __VERIFIER_nondet_int(void);
#endif
struct s { int a, b; };
int main() {
  int i = __VERIFIER_nondet_int();
#if defined(LOCAL)
  int x;
  int v = x, w = x;
#elif defined(ARRAY)
  int a[8];
  a[0] = 1;
  if (i < 1 || i > 7) return 0;
  int v = a[i], w = a[i];
#elif defined(STRUCT)
  struct s t;
  t.a = 1;
  int v = t.b, w = t.b;
#elif defined(HEAP)
  int *p = malloc(8 * sizeof(int));
  p[0] = 1;
  if (i < 1 || i > 7) return 0;
  int v = p[i], w = p[i];
#endif
#if defined(ZERO)
  if (v == 0)
#elif defined(PATTERN)
  if (v == (int)0xaaaaaaaa)
#else
  if (v != w)
#endif
    reach_error();
  return 0;
}
