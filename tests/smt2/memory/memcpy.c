// memset, memcpy and memmove with constant lengths. buf (16 bytes) is
// filled with the input c, src (two ints from inputs) is copied into bytes
// 4..11, buf's first 16 bytes are copied to dst (four unsigned), then
// memmove moves bytes 0..7 to 1..8 (overlapping). buf[i] (i an input
// guarded to 0..15) and dst are then what the shifts of the inputs say, and
// the warn needs one of them to differ: no run reaches it. With -DBUG it
// needs buf[5] == 18 (src[0]'s low byte, moved from 4) and dst[3] ==
// 0xabababab (c's low byte 0xab).
//
// Natively, every run with src[0] from 17 to 19, src[1] 0 or 1, c 170 or
// 171 and i from -1 to 16.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all 17:19 0:1 170:171 -1:16 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 216 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all 17:19 0:1 170:171 -1:16 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 4 inputs: 2 runs, the first 18 0 171 5
// NATIVE-BUG-NEXT: 216 runs, 2 reach a warn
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
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=5){{$}}
#include "verif.h"
#include <string.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
int main(void) {
  int src[2];
  src[0] = input();
  src[1] = input();
  int c = input();
  unsigned char buf[16];
  memset(buf, c, sizeof buf);
  memcpy(buf + 4, src, sizeof src);
  int i = input();
  if (i < 0 || i > 15)
    return 0;
  unsigned dst[4];
  memcpy(dst, buf, sizeof dst);
  memmove(buf + 1, buf, 8);
  unsigned char b = buf[i];
  unsigned char fill = c;
  unsigned word = fill * 0x01010101u;
#ifdef BUG
  if (b == 18 && i == 5 && dst[3] == 0xababababu)
#else
  /* Before the memmove, byte k was src's byte k - 4 for 4 <= k < 12 and
     the fill elsewhere; the memmove moved bytes 0..7 to 1..8. */
  int k = i >= 1 && i <= 8 ? i - 1 : i;
  unsigned char expect = k >= 4 && k < 12 ? (unsigned)src[(k - 4) / 4] >> 8 * ((k - 4) % 4) : fill;
  if (b != expect || dst[0] != word || dst[1] != (unsigned)src[0] || dst[2] != (unsigned)src[1] ||
      dst[3] != word)
#endif
    verif_warn();
  return 0;
}
