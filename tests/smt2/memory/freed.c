// What ends a run on the heap. p is a block of two ints from malloc, both
// 7, and the input c == 1 selects a fault: each case makes it only then.
//   CASE=1: a read of p[c & 1] after p was freed;
//   CASE=2: a second free of p;
//   CASE=3: free of a local's address;
//   CASE=4: free of p + 1, inside the block;
//   CASE=5: free(NULL), which does nothing: no fault.
// The warn needs v == 7 (v is p[c & 1], read after the fault in CASE=1 and
// before it otherwise) with c == 1: the fault, undefined behaviour, ends the
// run before it in cases 1 to 4, so no run reaches it; in case 5 the run
// with c == 1 does. With -DBUG it needs c == 0 instead, which every case
// reaches.
//
// Natively, built with -fsanitize=address, each run in a process of its
// own: the sanitizer stops the run at each fault (the runs with c == 1 in
// cases 1 to 4 crash).
// RUN: for k in 1 2 3 4 5; do \
// RUN:   echo "case $k:"; \
// RUN:   clang-19 -O1 -fsanitize=address -I %S/../../../include -Dmain=program -DCASE=$k %s %inputs/native.c -o %t.$k.exe && \
// RUN:   %t.$k.exe --fork -1:2; \
// RUN:   clang-19 -O1 -fsanitize=address -I %S/../../../include -Dmain=program -DCASE=$k -DBUG %s %inputs/native.c -o %t.exe && \
// RUN:   %t.exe --fork -1:2; \
// RUN: done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE:      case 1:
// NATIVE-NEXT: 4 runs, 0 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: warn after 1 inputs: 1 runs, the first 0
// NATIVE-NEXT: 4 runs, 1 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: case 2:
// NATIVE-NEXT: 4 runs, 0 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: warn after 1 inputs: 1 runs, the first 0
// NATIVE-NEXT: 4 runs, 1 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: case 3:
// NATIVE-NEXT: 4 runs, 0 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: warn after 1 inputs: 1 runs, the first 0
// NATIVE-NEXT: 4 runs, 1 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: case 4:
// NATIVE-NEXT: 4 runs, 0 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: warn after 1 inputs: 1 runs, the first 0
// NATIVE-NEXT: 4 runs, 1 reach a warn
// NATIVE-NEXT: 1 runs end in a crash
// NATIVE-NEXT: case 5:
// NATIVE-NEXT: warn after 1 inputs: 1 runs, the first 1
// NATIVE-NEXT: 4 runs, 1 reach a warn
// NATIVE-NEXT: warn after 1 inputs: 1 runs, the first 0
// NATIVE-NEXT: 4 runs, 1 reach a warn
// The sanitizer names each fault (lit has it abort).
// RUN: for k in 1 2 3 4; do \
// RUN:   not --crash %t.$k.exe 1 2>&1 | grep -o -E "ERROR: AddressSanitizer: [a-z -]+"; \
// RUN: done | FileCheck --check-prefix=ASAN %s
// ASAN:      ERROR: AddressSanitizer: heap-use-after-free on address
// ASAN-NEXT: ERROR: AddressSanitizer: attempting double-free on
// ASAN-NEXT: ERROR: AddressSanitizer: attempting free on address which was not malloc
// ASAN-NEXT: ERROR: AddressSanitizer: attempting free on address which was not malloc
//
// RUN: %verdict -DCASE=1 --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCASE=1 -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCASE=2 --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCASE=2 -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCASE=3 --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCASE=3 -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCASE=4 --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCASE=4 -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DCASE=1 -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=1 -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=2 -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=2 -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=3 -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=3 -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=4 -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=4 -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=5 -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=5 -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT-0 %s
// RUN: %verdict -DCASE=5 --quelmar --entry main | FileCheck --check-prefix=SAT-1 %s
// RUN: %verdict -DCASE=5 -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT-1 %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT-0: verdict: sat
// SAT-0-NEXT: replay: warn reached (main, {{.*}})
// SAT-0-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=0){{$}}
// SAT-1: verdict: sat
// SAT-1-NEXT: replay: warn reached (main, {{.*}})
// SAT-1-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=1){{$}}
#include "verif.h"
#include <stdlib.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
  int *p = malloc(2 * sizeof(int));
  int local = 7;
  p[0] = p[1] = 7;
  int c = input();
#if CASE == 1
  if (c == 1)
    free(p);
  int v = p[c & 1];
#else
  int v = p[c & 1];
#if CASE == 2
  if (c == 1)
    free(p);
  free(p);
#elif CASE == 3
  free(c == 1 ? &local : p);
#elif CASE == 4
  free(c == 1 ? p + 1 : p);
#elif CASE == 5
  free(c == 1 ? NULL : p);
#endif
#endif
#ifdef BUG
  if (v == 7 && c == 0)
#else
  if (v == 7 && c == 1)
#endif
    verif_warn();
  return 0;
}
