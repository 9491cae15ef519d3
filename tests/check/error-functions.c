// Every way SV-COMP's tasks spell their error function is a warn, whatever
// clang or LLVM's passes would make of its body: empty (LLVM deletes the
// calls of a function that does nothing), calling __assert_fail (inlined,
// it leaves no call of reach_error), only declared, static, called from a
// helper, through a pointer chosen by an input, through a table, and the
// older __VERIFIER_error. The REACH twin reaches it where x * x == 4 (x = 2
// among the inputs); the other where x * x == 2, which no 32-bit integer
// satisfies. Natively (-DNATIVE) the error function tells native.c that it
// was called.
// RUN: %twins -DSHAPE=1 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=2 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=3 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=4 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=5 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=6 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=7 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=8 --svcomp | FileCheck %s
// CHECK: twins: {{2|8}} verdicts as expected

extern int __VERIFIER_nondet_int(void);
#ifdef NATIVE
extern void verif_warn();
#define PROBE verif_warn()
#else
#define PROBE
#endif
extern void __assert_fail(const char *, const char *, unsigned int,
                          const char *) __attribute__((__noreturn__));

#if SHAPE == 1 || SHAPE == 5 || SHAPE == 6 || SHAPE == 7
void reach_error() { PROBE; }
#elif SHAPE == 2
void reach_error() {
  PROBE;
  __assert_fail("0", "error-functions.c", 3, "reach_error");
}
#elif SHAPE == 3
#ifdef NATIVE
void reach_error() { PROBE; }
#else
extern void reach_error(void);
#endif
#elif SHAPE == 4
static void reach_error(void) { PROBE; }
#elif SHAPE == 8
#ifdef NATIVE
void __VERIFIER_error(void) { PROBE; }
#else
extern void __VERIFIER_error(void);
#endif
#define reach_error __VERIFIER_error
#endif

#ifdef REACH
#define GOAL 4
#else
#define GOAL 2
#endif

static void check(int x) {
  if (x * x == GOAL)
    reach_error();
}

static void fine(void) {}

int main(void) {
  int x = __VERIFIER_nondet_int();
#if SHAPE == 5
  check(x);
#elif SHAPE == 6
  void (*f)(void) = x * x == GOAL ? reach_error : fine;
  f();
#elif SHAPE == 7
  void (*table[2])(void) = {fine, reach_error};
  table[x * x == GOAL]();
#else
  if (x * x == GOAL)
    reach_error();
  (void)check;
  (void)fine;
#endif
  return 0;
}
