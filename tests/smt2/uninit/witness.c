// The initial value of a local never written, as quelmar's prepare stage
// gives it (the result of a call __quelmar_uninit_<K>(), called here from
// C as a stand-in), is an input of the run but no call of the source: the
// violation witness has a function_return waypoint for the input of
// __VERIFIER_nondet_int (5), and none for the local's value (7).
// RUN: rm -rf %t && mkdir -p %t && cd %t
// RUN: clang-19 -g -O1 -fno-inline -fno-discard-value-names -emit-llvm -c %s -o p.bc
// RUN: quelmar --smt2 --svcomp p.bc -o p.smt2
// RUN: z3 -model p.smt2 > p.model
// RUN: quelmar --smt2 --svcomp p.bc --explain p.model --witness w.yml -o p.run
// RUN: FileCheck --check-prefix=TRACE --input-file=p.run %s
// RUN: FileCheck --input-file=w.yml %s
// TRACE:      __quelmar_uninit_i32() = 7 at {{.*}}witness.c:[[#LINE:]] (the initial value of a local not written yet)
// TRACE-NEXT: __VERIFIER_nondet_int() = 5 at {{.*}}witness.c:[[#LINE+1]]
// CHECK:      type: function_return
// CHECK-NOT:  type: function_return
// CHECK:      value: "\\result == 5"
// CHECK-NOT:  type: function_return
// CHECK:      type: target
extern void __assert_fail(const char *, const char *, unsigned int,
                          const char *) __attribute__((__nothrow__, __leaf__))
__attribute__((__noreturn__));
void reach_error() { __assert_fail("0", "witness.c", 3, "reach_error"); }
int __VERIFIER_nondet_int(void);
int __quelmar_uninit_i32(void);
int main() {
  int x = __quelmar_uninit_i32();
  int n = __VERIFIER_nondet_int();
  if (x == 7 && n == 5)
    reach_error();
  return 0;
}
