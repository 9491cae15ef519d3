// Memory safety and tracking of one block of four ints, each variant a
// known answer (ASan, LeakSanitizer and native.c's count of blocks left
// tell natively): UAF reads it after it is freed (where the input is above
// 5); DOUBLE frees it twice (the same); OOB reads p[n], p[4] beyond its end
// (n = 4); LEAK replaces the only pointer to it by one to a new block
// (where n > 0) and frees only that, so the first is lost; GLOBAL leaves
// it pointed to by a global, never freed: not lost (LeakSanitizer stays
// silent) but not cleaned up. The variant without a flag reads within the
// block and frees it: no input does anything else. The checks are made on
// the program as written, so -O0, -O1 and -O2 answer alike; -m32 (pointers
// of 4 bytes, as a global holds them) answers as the 64-bit target does.
// RUN: %python %S/Inputs/props.py %s %t | FileCheck %s
// CHECK: props: 13 cases, {{[0-9]+}} expectations met
// CASE: -DUAF | valid-memsafety | false(valid-deref) | 6
// CASE: -DDOUBLE | valid-memsafety | false(valid-free) | 6
// CASE: -DOOB | valid-memsafety | false(valid-deref) | 4
// CASE:  | valid-memsafety | true | 0; 3; 6; -1
// CASE: -DLEAK | valid-memsafety | false(valid-memtrack) | 1
// CASE: -DLEAK | valid-memcleanup | false(valid-memcleanup) | 1
// CASE:  | valid-memcleanup | true | 0; 3; 6
// CASE: -DGLOBAL | valid-memsafety | true | 1
// CASE: -DGLOBAL | valid-memcleanup | false(valid-memcleanup) | 1
// CASE: -DDOUBLE | valid-free | false(valid-free) | 6
// CASE: -DDOUBLE -m32 | valid-memsafety | false(valid-free) | 6
// CASE: -DLEAK -m32 | valid-memsafety | false(valid-memtrack) | 1
// CASE: -DGLOBAL -m32 | valid-memsafety | true | 1

#include <stdlib.h>

extern int __VERIFIER_nondet_int(void);

int *keep;

int main(void) {
  int n = __VERIFIER_nondet_int();
  int *p = malloc(4 * sizeof(int));
  p[0] = 1;
  p[1] = 2;
  p[2] = 3;
  p[3] = 4;
  int v = 0;
#if defined(UAF)
  if (n > 5)
    free(p);
  v = p[1];
  if (n <= 5)
    free(p);
#elif defined(DOUBLE)
  free(p);
  if (n > 5)
    free(p);
#elif defined(OOB)
  if (n >= 0 && n <= 4)
    v = p[n];
  free(p);
#elif defined(LEAK)
  if (n > 0)
    p = malloc(8);
  free(p);
#elif defined(GLOBAL)
  keep = p;
#else
  if (n >= 0 && n < 4)
    v = p[n];
  free(p);
#endif
  return v == 99;
}
