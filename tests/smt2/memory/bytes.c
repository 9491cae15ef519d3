// The bytes of an unsigned x, little-endian: *(unsigned char *)&x is its
// low byte, b[i] (b = (unsigned char *)&x, i an input guarded to 0..3) its
// byte i, x0 >> 8 * i; b[i] = y then replaces that byte with y's low byte.
// The warn needs one of those to differ from what the shifts and masks of
// the input x0 say: no run reaches it. With -DBUG it needs old byte i 0x12,
// low byte 0x12 and x 0x1256 after the write: i == 0, x0 == 0x1212 (4626)
// and y's low byte 0x56.
//
// Natively, every run with x0 from 0x1200 to 0x1260, i from -1 to 4 and y
// from 0x55 to 0x57.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 4608:4704 -1:4 85:87 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 1746 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all 4608:4704 -1:4 85:87 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 1 runs, the first 4626 0 86
// NATIVE-BUG-NEXT: 1746 runs, 1 reach a warn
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
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=4626, __VERIFIER_nondet_int()=0, __VERIFIER_nondet_int()=[[#]]){{$}}
#include "verif.h"
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
  unsigned x = input();
  unsigned x0 = x;
  int i = input();
  int y = input();
  if (i < 0 || i > 3)
    return 0;
  unsigned char *b = (unsigned char *)&x;
  unsigned char low = *(unsigned char *)&x;
  unsigned char old = b[i];
  b[i] = y;
#ifdef BUG
  if (old == 0x12 && x == 0x1256 && low == 0x12)
#else
  unsigned mask = 0xffu << 8 * i;
  if (low != (x0 & 0xff) || old != ((x0 >> 8 * i) & 0xff) ||
      x != ((x0 & ~mask) | ((unsigned)(y & 0xff) << 8 * i)))
#endif
    verif_warn();
  return 0;
}
