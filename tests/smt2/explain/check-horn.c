// quelmar-check beyond the bound: the Horn clauses of quelmar --horn, asked
// of z3. Two counters go up together on one input and down together on
// another (never below zero), for as many rounds as the inputs ask: no
// bound covers every run.
// - As it is, the warn needs the counters to differ, which no run has
//   (they are equal after every round): z3 proves it for all runs, with
//   or without --unwind, and with --solver cvc5 too (the Horn question
//   still goes to z3).
// - With -DBUG the warn needs x == 6, six rounds up: no run within
//   --unwind 4 reaches it, the Horn clauses have one (said, still
//   UNKNOWN), and --unwind 6 shows it (replayed natively).
// - With -DDEEP the warn needs x == 1000, a run of 1000 rounds that z3's
//   Horn solver does not find in a second: no answer in the time left.
// - With -DMEMORY the counters are an array indexed by an input, memory
//   that the loop keeps: the predicates carry it, and z3 proves it (the
//   calls to input may write memory that the program does not know: the
//   SAFE line says the clauses approximate).
// - With -DHEAP the array is a heap block: --horn refuses, and says why.
// - With -DBEFORE an array is used before the loop only (one of its two
//   elements set to 1, by an input; the loop starts from their sum, and
//   x = 2 - x keeps 1): the Horn clauses take it and z3 proves that the
//   counter stays 1. The script approximates (the calls to input may
//   write memory): the SAFE line says so.
// Native runs over every input sequence of up to 16 zeros and ones give the
// expected answers of the bounded cases (BUG: the first warn after 13
// inputs, six rounds up; the others: none).
// RUN: rm -rf %t && mkdir -p %t && cd %t
// RUN: for d in SAFE BUG MEMORY HEAP BEFORE; do \
// RUN:   clang-19 -O1 -I %S/../../../include -Dmain=program -D$d %s %inputs/native.c -o $d.exe && \
// RUN:   echo "native $d" && ./$d.exe --all 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1; \
// RUN: done > native.txt
// RUN: FileCheck --check-prefix=NATIVE --input-file=native.txt %s
// NATIVE-LABEL: native SAFE
// NATIVE-NEXT:  {{[0-9]+}} runs, 0 reach a warn
// NATIVE-LABEL: native BUG
// NATIVE-NOT:   warn after {{[0-9]}} inputs
// NATIVE-NOT:   warn after {{1[012]}} inputs
// NATIVE:       warn after 13 inputs: 1 runs, the first 1 1 1 1 1 1 1 1 1 1 1 1 0
// NATIVE-LABEL: native MEMORY
// NATIVE-NEXT:  {{[0-9]+}} runs, 0 reach a warn
// NATIVE-LABEL: native HEAP
// NATIVE-NEXT:  {{[0-9]+}} runs, 0 reach a warn
// NATIVE-LABEL: native BEFORE
// NATIVE-NEXT:  {{[0-9]+}} runs, 0 reach a warn
//
// RUN: for s in z3 cvc5; do \
// RUN:   echo "solver $s"; \
// RUN:   quelmar-check %s --entry main --unwind 4 --solver $s; echo "status $?"; \
// RUN:   quelmar-check %s --entry main --solver $s; echo "status $?"; \
// RUN:   quelmar-check -DBUG %s --entry main --unwind 4 --solver $s; echo "status $?"; \
// RUN:   quelmar-check -DBUG %s --entry main --solver $s; echo "status $?"; \
// RUN:   quelmar-check -DBUG %s --entry main --unwind 6 --solver $s --replay; echo "status $?"; \
// RUN: done > verdicts.txt
// RUN: FileCheck --input-file=verdicts.txt %s
// CHECK-LABEL: solver z3
// CHECK-NEXT:  SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop{{$}}
// CHECK-NEXT:  status 0
// CHECK-NEXT:  SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop{{$}}
// CHECK-NEXT:  status 0
// CHECK-NEXT:  UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main whose header is while.body (cut_0@loop@main@while.body): raise N
// CHECK-NEXT:    --horn: z3 finds a run beyond the bound that reaches a warn (raise --unwind to see it)
// CHECK-NEXT:  run of 'main'
// CHECK:       status 2
// CHECK-NEXT:  UNKNOWN: a loop needs a bound (--unwind N): function 'main' has a loop
// CHECK-NEXT:    --horn: z3 finds a run that reaches a warn (give --unwind N to see it)
// CHECK-NEXT:  status 2
// CHECK-NEXT:  VIOLATION: a run of {{.*}}check-horn.c reaches a warn
// CHECK:       replay: confirmed, the program run with the harness reaches the warn
// CHECK-NEXT:  status 10
// CHECK-LABEL: solver cvc5
// CHECK-NEXT:  SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop{{$}}
// CHECK-NEXT:    note: the Horn clauses were asked of z3 (cvc5 does not read them)
// CHECK-NEXT:  status 0
// CHECK-NEXT:  SAFE (proved for all runs): {{.*}}
// CHECK-NEXT:    note: the Horn clauses were asked of z3
// CHECK-NEXT:  status 0
// CHECK-NEXT:  UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main
// CHECK-NEXT:    --horn: z3 finds a run beyond the bound that reaches a warn (raise --unwind to see it)
// CHECK-NEXT:    note: the Horn clauses were asked of z3
// CHECK:       status 2
// CHECK-NEXT:  UNKNOWN: a loop needs a bound (--unwind N)
// CHECK-NEXT:    --horn: z3 finds a run that reaches a warn (give --unwind N to see it)
// CHECK-NEXT:    note: the Horn clauses were asked of z3
// CHECK-NEXT:  status 2
// CHECK-NEXT:  VIOLATION: a run of {{.*}}check-horn.c reaches a warn
// CHECK:       replay: confirmed
// CHECK-NEXT:  status 10
//
// The refusals, the time and z3 alone (cvc5 takes minutes on the bounded
// questions of the arrays). HEAP: --horn refuses the loop and says
// why, no note of z3 (not asked). DEEP: the Horn question gets what the
// bounded questions leave of --timeout, a second or two, and with half a
// second nothing. Without --entry, --horn has no runs to follow.
// RUN: quelmar-check -DMEMORY %s --entry main --unwind 4 > memory.txt; echo "status $?" >> memory.txt
// RUN: FileCheck --check-prefix=MEMORY --input-file=memory.txt %s
// MEMORY:      SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop (the Horn clauses approximate {{[1-9][0-9]*}} places: more runs than the program has, an invariant holds all the same)
// MEMORY-NEXT: status 0
// RUN: quelmar-check -DHEAP %s --entry main --unwind 4 > other.txt; echo "status $?" >> other.txt
// RUN: quelmar-check -DBEFORE %s --entry main --unwind 3 >> other.txt; echo "status $?" >> other.txt
// RUN: quelmar-check -DDEEP %s --entry main --unwind 2 --timeout 3 >> other.txt; echo "status $?" >> other.txt
// RUN: quelmar-check -DDEEP %s --entry main --unwind 2 --timeout 0.5 >> other.txt; echo "status $?" >> other.txt
// RUN: quelmar-check %s --unwind 4 >> other.txt; echo "status $?" >> other.txt
// RUN: FileCheck --check-prefix=OTHER --input-file=other.txt %s
// OTHER:      UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main whose header is while.body
// OTHER-NEXT:   --horn: quelmar refuses it: the call of 'malloc' in block 'entry' of function 'main' ({{.*}}check-horn.c:{{[0-9]+}}) works on heap blocks, {{.*}}
// OTHER-NEXT: run of 'main'
// OTHER-NOT:  note:
// OTHER:      status 2
// OTHER-NEXT: SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop (the Horn clauses approximate {{[1-9][0-9]*}} places: more runs than the program has, an invariant holds all the same)
// OTHER-NEXT: status 0
// OTHER-NEXT: UNKNOWN: no run within --unwind 2 reaches a warn, but a run goes beyond the bound
// OTHER-NEXT:   --horn: z3 did not answer within {{[12]}} s
// OTHER:      status 2
// OTHER-NEXT: UNKNOWN: no run within --unwind 2 reaches a warn, but a run goes beyond the bound
// OTHER-NEXT:   --horn: not asked: no time left of --timeout 0.5 s
// OTHER:      status 2
// OTHER-NEXT: UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound
// OTHER-NEXT:   --horn: quelmar refuses it: --horn needs --smt2 and --entry (or --svcomp)
// OTHER:      status 2
#include "verif.h"
#include <stdlib.h>
int input(void);
int main(void) {
#if defined(BEFORE)
  unsigned c[2] = {0, 0};
  c[input() & 1] = 1;
  unsigned x = c[0] + c[1];
  while (input())
    if (input())
      x = 2 - x;
  if (x != 1)
    verif_warn();
#elif defined(MEMORY) || defined(HEAP)
#if defined(HEAP)
  unsigned *c = malloc(2 * sizeof *c);
  if (!c)
    return 0;
  c[0] = c[1] = 0;
#else
  unsigned c[2] = {0, 0};
#endif
  while (input()) {
    unsigned k = input() & 1;
    c[k]++;
    c[k ^ 1]++;
  }
  if (c[0] != c[1])
    verif_warn();
#else
  unsigned x = 0, y = 0;
  while (input()) {
    if (input()) {
      x++;
      y++;
    } else if (x > 0) {
      x--;
      y--;
    }
  }
#if defined(BUG)
  if (x == 6)
#elif defined(DEEP)
  if (x == 1000)
#else
  if (x != y)
#endif
    verif_warn();
#endif
  return 0;
}
