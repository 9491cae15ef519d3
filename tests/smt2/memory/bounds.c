// Four ints from inputs, then an index i from an input, out of bounds when
// i < 0 or i > 3. The warn needs v == 7 with i out of bounds. With -DGUARD
// v is a[i] only for i in bounds and 7 otherwise: sat (the contents are
// anything). Without the guard v is a[i] for every i: a load outside the
// array is undefined behaviour, which ends the run before the warn, so no
// run reaches it; with --check-memory that load is a warn of its own, reached.
// The array is a local, a heap block (-DHEAP, from malloc) or a global
// (-DGLOBAL).
//
// Natively, built with -fsanitize=address, each run in a process of its
// own: the run that reads out of bounds stops there (crash). The ranges
// keep i next to the array, where the sanitizer sees the access: on both
// sides of a local and a heap block, after a global (nothing guards the
// bytes before it).
// RUN: for v in "" "-DHEAP" "-DGLOBAL"; do \
// RUN:   echo "case $v:"; \
// RUN:   if [ "$v" = -DGLOBAL ]; then i=0:5; else i=-1:4; fi; \
// RUN:   clang-19 -O1 -fsanitize=address -I %S/../../../include -Dmain=program $v %s %inputs/native.c -o %t$v.exe && \
// RUN:   %t$v.exe --fork 6:8 6:8 6:8 6:8 $i; \
// RUN:   clang-19 -O1 -fsanitize=address -I %S/../../../include -Dmain=program -DGUARD $v %s %inputs/native.c -o %t.guard.exe && \
// RUN:   %t.guard.exe --fork 6:8 6:8 6:8 6:8 $i; \
// RUN: done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE:      case :
// NATIVE-NEXT: 486 runs, 0 reach a warn
// NATIVE-NEXT: 162 runs end in a crash
// NATIVE-NEXT: warn after 5 inputs: 162 runs, the first 6 6 6 6 -1
// NATIVE-NEXT: 486 runs, 162 reach a warn
// NATIVE-NEXT: case -DHEAP:
// NATIVE-NEXT: 486 runs, 0 reach a warn
// NATIVE-NEXT: 162 runs end in a crash
// NATIVE-NEXT: warn after 5 inputs: 162 runs, the first 6 6 6 6 -1
// NATIVE-NEXT: 486 runs, 162 reach a warn
// NATIVE-NEXT: case -DGLOBAL:
// NATIVE-NEXT: 486 runs, 0 reach a warn
// NATIVE-NEXT: 162 runs end in a crash
// NATIVE-NEXT: warn after 5 inputs: 162 runs, the first 6 6 6 6 4
// NATIVE-NEXT: 486 runs, 162 reach a warn
// The sanitizer names the access (lit has it abort).
// RUN: for v in "" "-DHEAP" "-DGLOBAL"; do \
// RUN:   not --crash %t$v.exe 6 6 6 6 4 2>&1 | grep -o -E "ERROR: AddressSanitizer: [a-z -]+"; \
// RUN: done | FileCheck --check-prefix=ASAN %s
// ASAN:      ERROR: AddressSanitizer: stack-buffer-overflow
// ASAN-NEXT: ERROR: AddressSanitizer: heap-buffer-overflow
// ASAN-NEXT: ERROR: AddressSanitizer: global-buffer-overflow
//
// RUN: %verdict --quelmar --entry main --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: quelmar --smt2 --entry main --unwind 5 --check-memory %t.ll -o %t.ub.smt2 && %solve %t.ub.smt2 | FileCheck --check-prefix=UB %s
// RUN: %verdict -DGUARD --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: quelmar --smt2 --entry main --unwind 5 --check-memory %t.ll -o %t.ub.smt2 && %solve %t.ub.smt2 | FileCheck --check-prefix=UB %s
// RUN: %verdict -DGUARD -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DHEAP --quelmar --entry main --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: quelmar --smt2 --entry main --unwind 5 --check-memory %t.ll -o %t.ub.smt2 && %solve %t.ub.smt2 | FileCheck --check-prefix=UB %s
// RUN: %verdict -DHEAP -DGUARD --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DHEAP -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DHEAP -DGUARD -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DGLOBAL --quelmar --entry main --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: quelmar --smt2 --entry main --unwind 5 --check-memory %t.ll -o %t.ub.smt2 && %solve %t.ub.smt2 | FileCheck --check-prefix=UB %s
// RUN: %verdict -DGLOBAL -DGUARD --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DGLOBAL -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 5 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DGLOBAL -DGUARD -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// UB: verdict: sat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]]){{$}}
#include "verif.h"
#include <stdlib.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
#ifdef GLOBAL
int a[4];
#endif
int main(void) {
#if defined(HEAP)
  int *a = malloc(4 * sizeof(int));
#elif !defined(GLOBAL)
  int a[4];
#endif
  for (int k = 0; k < 4; k++)
    a[k] = input();
  int i = input();
#ifdef GUARD
  int v = i >= 0 && i < 4 ? a[i] : 7;
#else
  int v = a[i];
#endif
  if (v == 7 && (i < 0 || i > 3))
    verif_warn();
  return 0;
}
