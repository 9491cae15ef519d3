// digits(v) counts the decimal digits of v with a do-while loop: one pass
// per digit. main calls it twice, and the warn needs a with 3 digits and b
// with 5. With --entry main the loop is unwound in digits before digits is
// inlined, so each call has its own copies, bounded alike: --unwind 4 is
// unsat (b needs 5 passes; the cut is reached with b >= 10000), --unwind 5
// and 6 are sat, with 100 <= a <= 999 and 10000 <= b <= 99999. -DSVCOMP
// writes the same program with SV-COMP's names, for --svcomp (which implies
// --entry main).
//
// Natively: the warn needs exactly those digits.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: for ab in "100 10000" "999 99999" "99 10000" "1000 10000" "100 9999" "100 100000"; do \
// RUN:   echo "$ab:"; %t.exe $ab; \
// RUN: done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 100 10000:
// NATIVE-NEXT: warn after 2 inputs
// NATIVE-NEXT: end
// NATIVE-NEXT: 999 99999:
// NATIVE-NEXT: warn after 2 inputs
// NATIVE-NEXT: end
// NATIVE-NEXT: 99 10000:
// NATIVE-NEXT: end
// NATIVE-NEXT: 1000 10000:
// NATIVE-NEXT: end
// NATIVE-NEXT: 100 9999:
// NATIVE-NEXT: end
// NATIVE-NEXT: 100 100000:
// NATIVE-NEXT: end
//
// RUN: %verdict --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict --quelmar --entry main --unwind 4 --unwind-check | FileCheck --check-prefix=CUT %s
// RUN: %verdict --quelmar --entry main --unwind 5 | FileCheck --check-prefix=SAT %s
// RUN: %verdict --quelmar --entry main --unwind 6 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DSVCOMP --quelmar --svcomp --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DSVCOMP --quelmar --svcomp --unwind 5 | FileCheck --check-prefix=SAT-SVCOMP %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// CUT: verdict: sat
// CUT-NEXT: cuts reached: cut_{{[0-9]+}}@loop@digits@do.body{{$}}
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, input()={{[1-9][0-9][0-9]}}, input()={{[1-9][0-9][0-9][0-9][0-9]}}){{$}}
// SAT-SVCOMP: verdict: sat
// SAT-SVCOMP-NEXT: replay: warn reached (main, {{.*}})
// SAT-SVCOMP-NEXT: replay original: warn reached (main, __VERIFIER_nondet_uint()={{[1-9][0-9][0-9]}}, __VERIFIER_nondet_uint()={{[1-9][0-9][0-9][0-9][0-9]}}){{$}}
#ifdef SVCOMP
extern unsigned __VERIFIER_nondet_uint(void);
extern void reach_error(void);
#define input __VERIFIER_nondet_uint
#define verif_warn reach_error
#else
#include "verif.h"
int input(void);
#endif
__attribute__((noinline)) static int digits(unsigned v) {
  int k = 0;
  do {
    v /= 10;
    k++;
  } while (v != 0);
  return k;
}
int main(void) {
  unsigned a = input();
  unsigned b = input();
  if (digits(a) == 3 && digits(b) == 5)
    verif_warn();
  return 0;
}
