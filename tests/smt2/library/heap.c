// calloc and realloc are exact: realloc keeps the bytes the old block had,
// calloc's block is zeros (no run reaches the first warn). realloc(p, 0)
// may return null, as glibc's does (freeing p): C leaves that to the
// library, and the script has both (-DZERO: a run reaches the warn, which
// a native run at -O0 reaches).
// RUN: clang-19 -O0 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe 0 | FileCheck --check-prefix=NATIVE %s
// NATIVE: end
// RUN: clang-19 -O0 -I %S/../../../include -Dmain=program -DZERO %s %inputs/native.c -o %t.zero.exe
// RUN: %t.zero.exe 0 | FileCheck --check-prefix=NATIVE-ZERO %s
// NATIVE-ZERO: warn after 0 inputs
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main --strict | FileCheck --check-prefix=UNSAT %s
// The run exists natively at -O0 only: at -O1 clang takes the result for
// a block, never null, and deletes the warn.
// RUN: clang-19 -O0 -Xclang -disable-O0-optnone -fno-discard-value-names -I %S/../../../include -DZERO -emit-llvm -c %s -o %t.zero.bc
// RUN: quelmar --smt2 --entry main --strict %t.zero.bc -o %t.zero.smt2
// RUN: %solve %t.zero.smt2 | FileCheck --check-prefix=SAT %s
// UNSAT: verdict: unsat
// SAT: verdict: sat
#include "verif.h"
#include <stdlib.h>
int main(void) {
  char *p = malloc(2);
  if (!p)
    return 0;
  p[0] = 'q';
  p[1] = 'r';
#ifdef ZERO
  char *q = realloc(p, 0);
  if (!q)
    verif_warn();
#else
  char *q = realloc(p, 4);
  if (q && (q[0] != 'q' || q[1] != 'r'))
    verif_warn();
  char *c = calloc(3, 2);
  if (c && (c[0] | c[1] | c[2] | c[3] | c[4] | c[5]))
    verif_warn();
#endif
  return 0;
}
