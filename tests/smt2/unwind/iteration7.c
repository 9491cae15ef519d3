// The warn needs pass 7 of the loop (i == 6) with that pass's input 42, and
// the run must then complete: the loop ends after pass n, so n == 7 within a
// bound of 7 passes. At -O1 the loop is rotated (its header is the body,
// for.body, entered after the test n > 0), so N counts passes: --unwind 6
// keeps every run short of pass 7 (warn unsat) while n == 100 goes beyond
// the bound (cut sat: unknown, raise N); --unwind 7 finds n == 7; --unwind 8
// finds n == 7 or 8. The bounds never make the warn reachable earlier
// (--unwind 1).
//
// Natively, every run with n from 0 to 9 and each pass's input 41 or 42: the
// warn is reached only after the 8th input (n and 7 passes), first with
// n == 7, and never with n < 7.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 0:9 41:42 41:42 41:42 41:42 41:42 41:42 41:42 41:42 41:42 \
// RUN:   | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: warn after 8 inputs: 448 runs, the first 7 41 41 41 41 41 41 42
// NATIVE-NEXT: 1023 runs, 448 reach a warn
// RUN: %t.exe 7 0 0 0 0 0 0 42 | FileCheck --match-full-lines --check-prefix=SEVEN %s
// SEVEN: warn after 8 inputs
// SEVEN-NEXT: end
//
// RUN: %verdict --quelmar --unwind 1 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 6 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --unwind 6 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict --quelmar --unwind 7 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict --quelmar --unwind 7 | FileCheck --check-prefix=SAT7 %s
// RUN: %verdict --quelmar --unwind 8 | FileCheck --check-prefix=SAT8 %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// CUT: z3: sat
// CUT-NEXT: cvc5: sat
// CUT-NEXT: verdict: sat
// CUT-NEXT: cuts reached: cut_0@loop@main@for.body{{$}}
// SAT7: verdict: sat
// SAT7-NEXT: replay: warn reached (main, v@0@call=7, v@0@call1@1={{[0-9]+}}, v@0@call1@2={{[0-9]+}}, v@0@call1@3={{[0-9]+}}, v@0@call1@4={{[0-9]+}}, v@0@call1@5={{[0-9]+}}, v@0@call1@6={{[0-9]+}}, v@0@call1@7=42){{$}}
// SAT7-NEXT: replay original: warn reached (main, input()=7, input()={{[0-9]+}}, input()={{[0-9]+}}, input()={{[0-9]+}}, input()={{[0-9]+}}, input()={{[0-9]+}}, input()={{[0-9]+}}, input()=42){{$}}
// SAT8: verdict: sat
// SAT8-NEXT: replay: warn reached (main, v@0@call={{[78]}}, {{.*}}v@0@call1@7=42{{.*}}){{$}}
// SAT8-NEXT: replay original: warn reached (main, input()={{[78]}}, {{.*}}){{$}}
#include "verif.h"
int input(void);
int main(void) {
  int n = input();
  for (int i = 0; i < n; i++) {
    int x = input();
    if (i == 6 && x == 42)
      verif_warn();
  }
  return 0;
}
