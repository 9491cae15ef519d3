// quelmar-check, from C to a verdict: n inputs (n from 0 to 5) masked to
// 0..7 and summed. With -DBUG the warn needs the sum 30, which takes five
// inputs (four give at most 28): a violation at --unwind 5, and at
// --unwind 4 no run within the bounds reaches it while a run goes beyond
// the loop's bound (unknown, the loop named). Without BUG the warn needs a
// sum above 35, which no run has: safe, with --unwind 5 covering every run;
// without --unwind the engines run side by side: the bounded runs reach
// --unwind 8, which covers every run (the loop runs at most five times),
// while the Horn clauses need the invariant s <= 7 i, which z3 may or may
// not find first: proved either way, never a run. At --unwind 4 with BUG
// the Horn clauses find the run beyond the bound. Native runs (every input from the ranges) give
// the expected answers.
// RUN: rm -rf %t && mkdir -p %t && cd %t
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o bug.exe
// RUN: ./bug.exe --all 0:5 0:7 0:7 0:7 0:7 0:7 | FileCheck --check-prefix=NATIVE-BUG %s
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o safe.exe
// RUN: ./safe.exe --all 0:5 0:7 0:7 0:7 0:7 0:7 | FileCheck --check-prefix=NATIVE-SAFE %s
// NATIVE-BUG: warn after 6 inputs: {{[0-9]+}} runs, the first 5 2 7 7 7 7
// NATIVE-BUG-NOT: warn after {{[0-5]}} inputs
// NATIVE-SAFE: {{[0-9]+}} runs, 0 reach a warn
//
// RUN: for s in z3 cvc5; do \
// RUN:   echo "solver $s"; \
// RUN:   quelmar-check -DBUG %s --entry main --unwind 5 --solver $s --replay; echo "status $?"; \
// RUN:   quelmar-check -DBUG %s --entry main --unwind 4 --solver $s; echo "status $?"; \
// RUN:   quelmar-check %s --entry main --unwind 5 --solver $s; echo "status $?"; \
// RUN:   quelmar-check %s --entry main --solver $s --timeout 20; echo "status $?"; \
// RUN: done > verdicts.txt
// RUN: FileCheck --input-file=verdicts.txt %s
// CHECK-LABEL: solver z3
// CHECK-NEXT:  VIOLATION: a run of {{.*}}check.c reaches a warn
// CHECK-NEXT:  run of 'main'
// CHECK:         input() = 5 at {{.*}}check.c:{{[0-9]+}}
// CHECK:       block 'for.body' (iteration 5)
// CHECK:       warn warn_0 reached at {{.*}}check.c:{{[0-9]+}} (verif_warn)
// CHECK-NEXT:  replay: confirmed, the program run with the harness reaches the warn
// CHECK-NEXT:  status 10
// CHECK-NEXT:  UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main whose header is for.body (cut_0@loop@main@for.body): raise N
// CHECK-NEXT:    --horn: z3 finds a run beyond the bound that reaches a warn (raise --unwind to see it)
// CHECK:       status 2
// CHECK-NEXT:  SAFE: no run of {{.*}}check.c reaches a warn without a stop, and --unwind 5 covers every run
// CHECK-NEXT:  status 0
// CHECK-NEXT:  {{^(SAFE: no run of .*check.c reaches a warn without a stop, and --unwind 8 covers every run \[bounded runs at --unwind 8, z3\]|SAFE \(proved for all runs\): .* \[Horn clauses, z3\])$}}
// CHECK:       status 0
// CHECK-LABEL: solver cvc5
// CHECK-NEXT:  VIOLATION: a run of {{.*}}check.c reaches a warn
// CHECK:       replay: confirmed, the program run with the harness reaches the warn
// CHECK-NEXT:  status 10
// CHECK-NEXT:  UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main
// CHECK-NEXT:    --horn: z3 finds a run beyond the bound that reaches a warn
// CHECK-NEXT:    note: the Horn clauses were asked of z3
// CHECK:       status 2
// CHECK-NEXT:  SAFE: {{.*}} covers every run
// CHECK-NEXT:  status 0
// CHECK-NEXT:  {{^(SAFE: no run of .*check.c reaches a warn without a stop, and --unwind 8 covers every run \[bounded runs at --unwind 8, cvc5\]|SAFE \(proved for all runs\): .* \[Horn clauses, z3\])$}}
// CHECK:       status 0
#include "verif.h"
int input(void);
int main(void) {
  int n = input();
  if (n < 0 || n > 5)
    return 0;
  int s = 0;
  for (int i = 0; i < n; i++)
    s += input() & 7;
#ifdef BUG
  if (s == 30)
#else
  if (s > 35)
#endif
    verif_warn();
  return 0;
}
