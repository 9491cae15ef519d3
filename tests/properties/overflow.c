// Signed overflow is checked in the program as written: the sum below is
// never used, so LLVM's passes from -O1 on delete the loop with its
// overflow, and a check made after them would find nothing. With BUG the
// input is not bounded: 1000000000 three times overflows (UBSan reports it
// natively). The twin bounds it to +-1000000, so the sum stays within
// +-3000000, and what else it does is no overflow in C: the conversion to
// signed char, the unsigned product (which wraps, as unsigned arithmetic
// does) and a shift of 1 by at most SHIFT (the default 30 stays in an int;
// SHIFT=31 shifts into the sign bit, which C leaves undefined, and UBSan
// reports it).
// RUN: %python %S/Inputs/props.py %s %t | FileCheck %s
// CHECK: props: 6 cases, {{[0-9]+}} expectations met
// PROPS: --unwind 4
// CASE: -DBUG | no-overflow | false(no-overflow) | 1000000000
// CASE:  | no-overflow | true | 1000000; -1000000; 0 30; 1000000 30
// CASE: -DSHIFT=31 | no-overflow | false(no-overflow) | 0 31
// CASE: -DBUG | valid-memsafety | true | 1000000000
// CASE: -DBUG -m32 | no-overflow | false(no-overflow) | 1000000000
// CASE: -DBUG | unreach-call,no-overflow | false(no-overflow) | 1000000000

extern int __VERIFIER_nondet_int(void);

#ifndef SHIFT
#define SHIFT 30
#endif

int main(void) {
  int x = __VERIFIER_nondet_int();
#ifndef BUG
  if (x > 1000000 || x < -1000000)
    return 0;
#endif
  int s = 0;
  for (int i = 0; i < 3; i++)
    s += x;
  signed char c = (signed char)(s * 2);
  unsigned u = (unsigned)x * 4000000000u;
  int k = __VERIFIER_nondet_int();
  int b = 0;
  if (k >= 0 && k <= SHIFT)
    b = 1 << k;
  (void)c;
  (void)u;
  (void)b;
  return 0;
}
