// quelmar-check on recursion with no bound: no bound covers every run, the
// Horn clauses of quelmar --horn summarize it. McCarthy's 91 function is 91
// for every n <= 101 and n - 10 above; with -DBUG the warn asks for 91 at
// n = 100, three calls deep. Natively, over -300..300: no warn as it is,
// one run (n = 100) with -DBUG, which the bounded runs find at --unwind 2
// without being asked a bound (the Horn clauses find that a run exists,
// no verdict without the run), and which --unwind 2 finds and replays.
// RUN: rm -rf %t && mkdir -p %t && cd %t
// RUN: for d in SAFE BUG; do \
// RUN:   clang-19 -O1 -I %S/../../../include -Dmain=program -D$d %s %inputs/native.c -o $d.exe && \
// RUN:   echo "native $d: $(./$d.exe --all -300:300 | tail -1)"; \
// RUN:   quelmar-check -D$d %s --entry main; echo "status $?"; \
// RUN: done > verdicts.txt
// RUN: quelmar-check -DBUG %s --entry main --unwind 2 --replay >> verdicts.txt; echo "status $?" >> verdicts.txt
// RUN: FileCheck --input-file=verdicts.txt %s
// CHECK:      native SAFE: 601 runs, 0 reach a warn
// CHECK-NEXT: SAFE (proved for all runs): no run of {{.*}}check-horn-recursion.c reaches a warn without a stop [Horn clauses, z3]{{$}}
// CHECK-NEXT: status 0
// CHECK-NEXT: native BUG: 601 runs, 1 reach a warn
// CHECK-NEXT: VIOLATION: a run of {{.*}}check-horn-recursion.c reaches a warn [bounded runs at --unwind 2, {{z3|cvc5}}]{{$}}
// CHECK:      warn warn_0 reached
// CHECK-NEXT: status 10
// CHECK-NEXT: VIOLATION: a run of {{.*}}check-horn-recursion.c reaches a warn
// CHECK:      replay: confirmed, the program run with the harness reaches the warn
// CHECK-NEXT: status 10
#include "verif.h"
int input(void);
int f91(int n) { return n > 100 ? n - 10 : f91(f91(n + 11)); }
int main(void) {
  int n = input();
  if (n < -1000000 || n > 1000000)
    return 0;
  int r = f91(n);
#ifdef BUG
  if (n == 100 && r == 91)
    verif_warn();
#else
  if (n <= 101 && r != 91)
    verif_warn();
  if (n > 101 && r != n - 10)
    verif_warn();
#endif
  return 0;
}
