// --explain reads z3's and cvc5's models back as the run of the program:
// the warn needs a == 12345, b == 3 * a + 1 and three passes of the loop
// that sums three more inputs to 600 (each at most 200): inputs 200, 200,
// 200, all fixed by the program, whatever the solver. The run names each
// input with its line (-g), the blocks with their loop iterations, and the
// warn with its line; the harness, compiled with the program at -O0 and
// -O1, reaches the warn natively (status 1).
// RUN: rm -rf %t && mkdir -p %t && cd %t
// RUN: clang-19 -g -O1 -fno-discard-value-names -I %S/../../../include -emit-llvm -c %s -o p.bc
// RUN: quelmar --smt2 --unwind 3 p.bc -o p.smt2
// RUN: z3 -model p.smt2 > z3.model
// RUN: (echo '(set-option :produce-models true)'; cat p.smt2; echo '(get-model)') > p.get.smt2
// RUN: cvc5 p.get.smt2 > cvc5.model
// RUN: cvc5 --produce-models --dump-models p.smt2 > cvc5.dump.model
// RUN: for m in z3 cvc5 cvc5.dump; do \
// RUN:   echo "model $m"; \
// RUN:   quelmar --smt2 --unwind 3 p.bc --explain $m.model --harness $m.c -o $m.run && cat $m.run; \
// RUN:   for o in -O0 -O1; do \
// RUN:     clang-19 $o -w -I %S/../../../include %s $m.c -o $m.exe && { ./$m.exe; echo "native $o status $?"; }; \
// RUN:   done; \
// RUN: done > all.txt
// RUN: FileCheck --input-file=all.txt %s
// The run as an SV-COMP violation witness: a function_return waypoint for
// each input, the target at the warn, the source's own SHA-256.
// RUN: quelmar --smt2 --unwind 3 p.bc --explain z3.model --witness w.yml -o /dev/null
// RUN: FileCheck --check-prefix=WITNESS -DHASH=$(sha256sum %s | cut -c1-64) --input-file=w.yml %s
// WITNESS:      - entry_type: violation_sequence
// WITNESS:          format_version: "2.0"
// WITNESS:          input_file_hashes:
// WITNESS-NEXT:       "{{.*}}values.c": "[[HASH]]"
// WITNESS-NEXT:     "\x73pecification": "G ! call(verif_warn())"
// WITNESS-NEXT:     data_model: LP64
// WITNESS:        content:
// WITNESS-NEXT:     - segment:
// WITNESS-NEXT:         - waypoint:
// WITNESS-NEXT:             type: function_return
// WITNESS-NEXT:             action: follow
// WITNESS-NEXT:             constraint:
// WITNESS-NEXT:               value: "\\result == 12345"
// WITNESS-NEXT:               format: c_expression
// WITNESS-NEXT:             location:
// WITNESS-NEXT:               file_name: "{{.*}}values.c"
// WITNESS-NEXT:               line: [[#LINE_W:]]
// WITNESS:                    value: "\\result == 37036"
// WITNESS:                    line: [[#LINE_W+1]]
// WITNESS-COUNT-3:            value: "\\result == 200"
// WITNESS:                    type: target
// WITNESS-NEXT:               action: follow
// WITNESS-NEXT:               location:
// WITNESS-NEXT:                 file_name: "{{.*}}values.c"
// WITNESS-NEXT:                 line: [[#LINE_W+10]]
// CHECK-LABEL: model z3
// CHECK:      run of 'check' (p.bc, model z3.model)
// CHECK-NEXT:   arguments: s = 7
// CHECK-NEXT:   block 'entry' at {{.*}}values.c:[[#LINE_A:]]
// CHECK-NEXT:     input() = 12345 at {{.*}}values.c:[[#LINE_A]]
// CHECK-NEXT:     input() = 37036 at {{.*}}values.c:[[#LINE_A+1]]
// CHECK:          block 'for.body' (iteration 1)
// CHECK-NEXT:     input() = 200 at {{.*}}values.c:[[#LINE_A+5]]
// CHECK:          block 'for.body' (iteration 2)
// CHECK-NEXT:     input() = 200 at {{.*}}values.c:[[#LINE_A+5]]
// CHECK:          block 'for.body' (iteration 3)
// CHECK-NEXT:     input() = 200 at {{.*}}values.c:[[#LINE_A+5]]
// CHECK:        warn warn_0 reached at {{.*}}values.c:[[#LINE_A+10]] (verif_warn)
// CHECK-NEXT: quelmar harness: warn reached (verif_warn; the run reaches warn_0 at {{.*}}values.c:[[#LINE_A+10]])
// CHECK-NEXT: native -O0 status 1
// CHECK-NEXT: quelmar harness: warn reached
// CHECK-NEXT: native -O1 status 1
// CHECK-LABEL: model cvc5
// CHECK:          input() = 12345 at {{.*}}values.c:[[#LINE_A]]
// CHECK-NEXT:     input() = 37036 at {{.*}}values.c:[[#LINE_A+1]]
// CHECK:        warn warn_0 reached at {{.*}}values.c:[[#LINE_A+10]] (verif_warn)
// CHECK:      native -O0 status 1
// CHECK:      native -O1 status 1
// CHECK-LABEL: model cvc5.dump
// CHECK:          input() = 12345 at {{.*}}values.c:[[#LINE_A]]
// CHECK:        warn warn_0 reached at {{.*}}values.c:[[#LINE_A+10]] (verif_warn)
// CHECK:      native -O0 status 1
// CHECK:      native -O1 status 1
#include "verif.h"
int input(void);
int check(int s) {
  int a = input();
  int b = input();
  int sum = 0;
  if (s == 7 && a == 12345 && b == 3 * a + 1) {
    for (int i = 0; i < 3; i++) {
      int x = input();
      if (x < 0 || x > 200) verif_stop();
      sum += x;
    }
    if (sum == 600)
      verif_warn();
  }
  return sum;
}
