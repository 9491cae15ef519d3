// A local accessed after its lifetime ends: BLOCK reads y through p after
// y's block is left (ASan: stack-use-after-scope), CALL reads f's x after f
// returned (stack-use-after-return). The script keeps locals live, so it
// cannot find these: it says so, and memsafety is unknown rather than
// true. The variant without a flag reads y within its block: true.
// RUN: %python %S/Inputs/props.py %s %t | FileCheck %s
// CHECK: props: 3 cases, {{[0-9]+}} expectations met
// CASE: -DBLOCK | valid-memsafety | unknown | 3
// CASE: -DCALL | valid-memsafety | unknown | 3
// CASE:  | valid-memsafety | true | 3; 0

extern int __VERIFIER_nondet_int(void);

int *g;

int *f(int n) {
  int x = n;
  g = &x;
  return &x;
}

int main(void) {
  int n = __VERIFIER_nondet_int();
  int *p = 0;
  int v = 0;
#if defined(CALL)
  p = f(n);
  v = *p;
#else
  {
    int y = n;
    p = &y;
#ifndef BLOCK
    v = *p;
#endif
  }
#ifdef BLOCK
  v = *p;
#endif
#endif
  return v == 3;
}
