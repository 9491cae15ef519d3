// SV-COMP's conventions, declared as the tasks declare them: --svcomp takes
// reach_error and __VERIFIER_error as warns and __VERIFIER_assume as an
// assumption; __VERIFIER_nondet_int is an input like any external call.
// reach_error's own body (a call of __assert_fail) is never entered.
// -fno-inline keeps clang from inlining reach_error into main, which would
// leave only the __assert_fail call. The assumption makes 150 impossible;
// without it (only --warn-on reach_error), the call of __VERIFIER_assume is
// an ordinary call, and x may be 150.
// RUN: %verdict -fno-inline --quelmar --svcomp | FileCheck --check-prefix=SAT %s
// RUN: %verdict -fno-inline -DOLD_ERROR --quelmar --svcomp | FileCheck --check-prefix=SAT %s
// RUN: %verdict -fno-inline -DTARGET=150 --quelmar --svcomp | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -fno-inline -DTARGET=150 -DOLD_ERROR --quelmar --svcomp | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -fno-inline -DTARGET=150 --quelmar --warn-on reach_error | FileCheck --check-prefix=SAT150 %s
// RUN: %verdict -fno-inline -DTARGET=150 --quelmar --warn-on reach_error --assume-on __VERIFIER_assume | FileCheck --check-prefix=UNSAT %s
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, v@{{[0-9]+}}@call=50)
// SAT150: verdict: sat
// SAT150-NEXT: replay: warn reached (main, v@{{[0-9]+}}@call=150)
// UNSAT: verdict: unsat
#ifndef TARGET
#define TARGET 50
#endif
extern void abort(void);
extern void __assert_fail(const char *, const char *, unsigned int,
                          const char *) __attribute__((__nothrow__, __leaf__))
__attribute__((__noreturn__));
void reach_error() { __assert_fail("0", "svcomp.c", 3, "reach_error"); }
extern void __VERIFIER_error(void);
extern int __VERIFIER_nondet_int(void);
extern void __VERIFIER_assume(int);
int main() {
  int x = __VERIFIER_nondet_int();
  __VERIFIER_assume(x > 0 && x < 100);
  if (x == TARGET) {
#ifdef OLD_ERROR
    __VERIFIER_error();
#else
    reach_error();
#endif
  }
  return 0;
}
