// An int read at byte k of an 8-byte buffer aligned for int, {1, ..., 8}
// (k an input guarded to 0..4). *(int *)(buf + k) is a load that says it is
// aligned to 4 bytes: for k == 1, 2, 3 it is not, which is undefined
// behaviour and ends the run. The warn needs the int 0x05040302, which only
// k == 1 gives (little-endian): no run reaches it. With -DBUG the int is
// read with memcpy, a load aligned to 1 byte: sat, with k == 1.
//
// Natively, built with -fsanitize=alignment (stopping at the first report),
// each run in a process of its own: the misaligned runs crash.
// RUN: clang-19 -O1 -fsanitize=alignment -fno-sanitize-recover=alignment -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --fork -1:5 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 7 runs, 0 reach a warn
// NATIVE-NEXT: 3 runs end in a crash
// RUN: not --crash %t.exe 1 2>&1 | FileCheck --check-prefix=UBSAN %s
// UBSAN: runtime error: load of misaligned address {{.*}} for type 'int', which requires 4 byte alignment
// RUN: clang-19 -O1 -fsanitize=alignment -fno-sanitize-recover=alignment -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --fork -1:5 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 1 inputs: 1 runs, the first 1
// NATIVE-BUG-NEXT: 7 runs, 1 reach a warn
//
// RUN: %verdict --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=1){{$}}
#include "verif.h"
#include <string.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
  _Alignas(int) unsigned char buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  int k = input();
  if (k < 0 || k > 4)
    return 0;
  int v;
#ifdef BUG
  memcpy(&v, buf + k, sizeof v);
#else
  v = *(int *)(buf + k);
#endif
  if (v == 0x05040302)
    verif_warn();
  return 0;
}
