// A local declared in a loop's body is indeterminate again each time its
// block is entered: with --uninit nondet (--svcomp), where LLVM marks its
// lifetime starting (llvm.lifetime.start, which clang emits from -O1, and
// also with -Xclang -disable-llvm-passes), its bytes become new inputs.
// So the value the first pass wrote (a[i] = 5) is not what the second
// reads, and the error is reachable, as the native runs with every local
// set at its declaration (-ftrivial-auto-var-init=zero and =pattern) reach
// it. (At -O0 clang marks no lifetimes: the slot keeps the first pass's
// bytes there, and the script has no run of the second pass that reads
// another value.)
// RUN: for o in -O0 -O1; do for init in zero pattern; do \
// RUN:   clang-19 $o -w -DNATIVE -ftrivial-auto-var-init=$init %s -o %t.exe && \
// RUN:   { %t.exe > /dev/null 2>&1; echo "native $o $init: status $?"; }; \
// RUN: done; done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE:native -O0 zero: status 134
// NATIVE-NEXT:native -O0 pattern: status 134
// NATIVE-NEXT:native -O1 zero: status 134
// NATIVE-NEXT:native -O1 pattern: status 134
// RUN: for o in "-O1" "-O1 -Xclang -disable-llvm-passes"; do \
// RUN:   clang-19 $o -fno-inline -fno-discard-value-names -emit-llvm -S %s -o %t.ll && \
// RUN:   quelmar --smt2 --svcomp --unwind 3 %t.ll -o %t.smt2 && \
// RUN:   echo "$o: $(%solve %t.smt2 | sed -n 's/^verdict: //p')"; \
// RUN: done | FileCheck --match-full-lines %s
// CHECK:-O1: sat
// CHECK-NEXT:-O1 -Xclang -disable-llvm-passes: sat
extern void __assert_fail(const char *, const char *, unsigned int, const char *) __attribute__((__nothrow__, __leaf__)) __attribute__((__noreturn__));
void reach_error() { __assert_fail("0", "scope.c", 3, "reach_error"); }
#ifdef NATIVE
int __VERIFIER_nondet_int(void) { return 3; }
#else
extern int __VERIFIER_nondet_int(void);
#endif
int main() {
  int i = __VERIFIER_nondet_int() & 7;
  for (int k = 0; k < 2; k++) {
    int a[8];
    if (k == 0)
      a[i] = 5;
    else if (a[i] != 5)
      reach_error();
  }
  return 0;
}
