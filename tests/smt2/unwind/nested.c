// Rows of cells: each row reads inputs until it has two hits (x > 0) or
// meets x < 0 (break); x == 0 is skipped (continue). The warn needs three
// full rows, so a run reaching it makes at least 3 passes of the outer loop
// (rows >= 3) and at least 2 passes of the inner loop in each of them: 6
// inner passes in all, 2 each time the inner loop is entered. -O1 keeps
// both loops (outer header for.cond1.preheader, inner header for.cond1,
// the body of each).
//   --unwind 2: outer passes 2 < 3, unsat; rows == 3 goes beyond (cut sat).
//   --unwind 3: sat (the bound counts the inner passes of each row, not
//     all 6 of them).
//   --unwind-loop overrides --unwind for one loop: outer 3 with inner 1 is
//     unsat (cut sat), outer 3 with inner 2 is sat; so is inner 2 with
//     outer 4, and both loops bounded by --unwind-loop alone. Inner 1 with
//     outer 5 is unsat.
//
// Natively, every run with rows from 0 to 4 and cells from -1 to 1: the
// shortest warn run reads 7 inputs, rows == 3 and six hits; with 8 inputs
// a skipped cell or a fourth row that is not full come in.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 0:4 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: warn after 7 inputs: 1 runs, the first 3 1 1 1 1 1 1
// NATIVE-NEXT: warn after 8 inputs: 10 runs, the first 3 0 1 1 1 1 1 1
// NATIVE-NEXT: 1307 runs, 11 reach a warn
// RUN: clang-19 -O1 -fno-discard-value-names -I %S/../../../include -emit-llvm -S %s -o %t.loops.ll
// RUN: opt-19 -passes='print<loops>' -disable-output %t.loops.ll 2>&1 | FileCheck --check-prefix=LOOPS %s
// LOOPS: Loop at depth 1 containing: %for.cond1.preheader<header>,
// LOOPS-NEXT: Loop at depth 2 containing: %for.cond1<header>,
//
// RUN: %verdict --quelmar --unwind 2 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 2 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict --quelmar --unwind 3 | FileCheck --check-prefix=SAT %s
// RUN: %verdict --quelmar --unwind 1 --unwind-loop main:for.cond1.preheader=3 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 1 --unwind-loop main:for.cond1.preheader=3 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict --quelmar --unwind 2 --unwind-loop main:for.cond1.preheader=3 | FileCheck --check-prefix=SAT %s
// RUN: %verdict --quelmar --unwind 5 --unwind-loop main:for.cond1=1 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 4 --unwind-loop main:for.cond1=2 | FileCheck --check-prefix=SAT %s
// RUN: %verdict --quelmar --unwind-loop main:for.cond1.preheader=3 --unwind-loop main:for.cond1=2 | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_{{[01]}}@loop@main@for.cond1{{(.preheader)?}}{{$}}
// Copies of the inner loop's blocks within the outer loop's carry two
// suffixes, the inner pass first.
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, v@0@call={{[0-9]+}}, v@0@call2@1@1={{[0-9]+}}, v@0@call2@2@1={{.*}})
// SAT-NEXT: replay original: warn reached (main, input()={{[0-9]+}}, {{.*}}){{$}}
#include "verif.h"
int input(void);
int main(void) {
  int rows = input();
  int full = 0;
  for (int r = 0; r < rows; r++) {
    int hits = 0;
    for (;;) {
      int x = input();
      if (x == 0)
        continue;
      if (x < 0)
        break;
      if (++hits == 2)
        break;
    }
    if (hits == 2)
      full++;
  }
  if (full == 3)
    verif_warn();
  return 0;
}
