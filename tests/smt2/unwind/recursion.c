// walk(d) reads an input x: 0 ends the walk, otherwise it walks one deeper,
// walk(d + 1), and the warn needs x == 9 at depth d == 3: the fourth call of
// walk, main -> walk(0) -> walk(1) -> walk(2) -> walk(3). With --entry main
// every call is inlined and --unwind N follows N recursive calls: a call of
// walk made where the chain of calls holds walk N times already is a cut.
// So --unwind 2 cannot reach walk(3) (unsat, and the cut call@walk is
// reached: unknown), --unwind 3 and 4 find it. walk's result, x - walk(d+1),
// keeps the recursion a call at -O1 (an accumulated sum would let tail
// recursion elimination make it a loop): the call graph shows walk calling
// walk.
//
// With -DLIMIT=3 -DAT=4 walk returns at depth 3 before reading, and the
// warn waits at depth 4: no run gets to it, and no run makes a fifth call,
// so --unwind 3 covers every run: warn unsat and cut unsat, a proof.
// --unwind 2 leaves walk(3) beyond the bound.
//
// Natively, every run with inputs from 0 to 9: the warn is reached after
// the fourth input, with the first three nonzero (9 * 9 * 9 runs); with
// -DLIMIT=3 -DAT=4 never.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 0:9 0:9 0:9 0:9 0:9 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: warn after 4 inputs: 729 runs, the first 1 1 1 9
// NATIVE-NEXT: 7381 runs, 729 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DLIMIT=3 -DAT=4 %s %inputs/native.c -o %t.limit.exe
// RUN: %t.limit.exe --all 0:9 0:9 0:9 0:9 0:9 | FileCheck --match-full-lines --check-prefix=NATIVE-LIMIT %s
// NATIVE-LIMIT: 820 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -emit-llvm -S %s -o %t.graph.ll
// RUN: opt-19 -passes=print-callgraph -disable-output %t.graph.ll 2>&1 | FileCheck --check-prefix=GRAPH %s
// GRAPH: Call graph node for function: 'walk'
// GRAPH-NOT: Call graph node
// GRAPH: calls function 'walk'
//
// RUN: %verdict --quelmar --entry main --unwind 2 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --entry main --unwind 2 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict --quelmar --entry main --unwind 3 | FileCheck --check-prefix=SAT %s
// RUN: %verdict --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DLIMIT=3 -DAT=4 --quelmar --entry main --unwind 3 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DLIMIT=3 -DAT=4 --quelmar --entry main --unwind 3 --unwind-check | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DLIMIT=3 -DAT=4 --quelmar --entry main --unwind 2 --unwind-check | FileCheck --check-prefix=CUT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@call@walk{{$}}
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}}=9{{.*}})
// SAT-NEXT: replay original: warn reached (main, input()={{[1-9][0-9]*}}, input()={{[1-9][0-9]*}}, input()={{[1-9][0-9]*}}, input()=9){{$}}
#include "verif.h"
int input(void);
#ifndef AT
#define AT 3
#endif
__attribute__((noinline)) int walk(int d) {
#ifdef LIMIT
  if (d == LIMIT)
    return d;
#endif
  int x = input();
  if (x == 0)
    return d;
  if (d == AT && x == 9) {
    verif_warn();
    return d;
  }
  return x - walk(d + 1);
}
int main(void) {
  walk(0);
  return 0;
}
