// Where a run ends otherwise than by returning from main. With EXIT the
// run calls exit(0) (where n > 0) while a local still points to the block:
// not freed when the process ends (native.c counts it), so memcleanup is
// false; whether a block that only a local points to at exit is lost is
// not decided (LeakSanitizer, which scans the stack, stays silent), so
// memsafety is unknown. FREED frees the block before exit(0) or abort():
// no block is left on any run, and both hold.
// RUN: %python %S/Inputs/props.py %s %t | FileCheck %s
// CHECK: props: 5 cases, {{[0-9]+}} expectations met
// CASE: -DEXIT | valid-memsafety | unknown | 1
// CASE: -DEXIT | valid-memcleanup | false(valid-memcleanup) | 1
// CASE: -DFREED | valid-memsafety | true | 1; 2; 0
// CASE: -DFREED | valid-memcleanup | true | 1; 2; 0
// CASE: -DFREED | valid-memtrack | true | 1; 2; 0

#include <stdlib.h>

extern int __VERIFIER_nondet_int(void);

int main(void) {
  int n = __VERIFIER_nondet_int();
  int *p = malloc(sizeof(int));
  *p = n;
#ifdef FREED
  free(p);
  if (n == 2)
    abort();
#endif
  if (n > 0)
    exit(0);
#ifndef FREED
  free(p);
#endif
  return 0;
}
