// A cycle with two entries, made with goto: first and second each jump to
// the other, and the first input chooses where the cycle is entered. clang
// -O1 keeps it irreducible (no loop for LoopInfo); quelmar runs LLVM's
// FixIrreducible first, which routes every edge into first or second
// through a new header, irr.guard: each visit of either block is one
// arrival there. k grows by 1 in first and by 2 in second, so only the run
// entering at first and leaving from its third visit has k == 7:
// first, second, first, second, first, five arrivals. --unwind 4 is unsat
// (the cut loop@main@irr.guard is reached), --unwind 5 and 6 are sat.
//
// Natively, every run with inputs from -1 to 1: the warn is reached only
// after 6 inputs (the entry choice, then one per visit, the last 0).
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 -1:1 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: warn after 6 inputs: 32 runs, the first -1 -1 -1 -1 -1 0
// NATIVE-NEXT: 189 runs, 32 reach a warn
// The module has no loop until FixIrreducible makes one.
// RUN: clang-19 -O1 -fno-discard-value-names -I %S/../../../include -emit-llvm -S %s -o %t.loops.ll
// RUN: opt-19 -passes='print<loops>' -disable-output %t.loops.ll 2>&1 | FileCheck --check-prefix=NO-LOOP %s
// NO-LOOP: Loop info for function 'main':
// NO-LOOP-NOT: Loop at
// RUN: opt-19 -passes='fix-irreducible,print<loops>' -disable-output %t.loops.ll 2>&1 | FileCheck --check-prefix=GUARD %s
// GUARD: Loop at depth 1 containing: %irr.guard<header>,%first<latch><exiting>,%second<latch><exiting>
//
// RUN: %verdict --quelmar --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict --quelmar --unwind 5 | FileCheck --check-prefix=SAT %s
// RUN: %verdict --quelmar --unwind 6 | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@irr.guard{{$}}
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, v@0@call={{[0-9]+}}, v@0@call1@1={{.*}}
// SAT-NEXT: replay original: warn reached (main, input()={{[0-9]+}}, input()={{[1-9][0-9]*}}, input()={{[1-9][0-9]*}}, input()={{[1-9][0-9]*}}, input()={{[1-9][0-9]*}}, input()=0){{$}}
#include "verif.h"
int input(void);
int main(void) {
  int k = 0;
  if (input() > 0)
    goto second;
first:
  k += 1;
  if (input() == 0)
    goto done;
second:
  k += 2;
  if (input() != 0)
    goto first;
done:
  if (k == 7)
    verif_warn();
  return 0;
}
