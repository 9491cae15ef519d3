// The runs of a C program are more than main's: constructors run before it
// (in the order of their priorities), and when main returns or any function
// calls exit, the handlers atexit registered run, last registered first,
// then the destructors (shape 6: a handler that a constructor registers).
// Each shape reaches the error only through that code: in the REACH twin
// the order and the values are what C says, in the other the test asks for
// another order or value. Native runs (the real C runtime) give the
// answers.
// RUN: %twins -DSHAPE=1 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=2 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=3 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=4 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=5 --svcomp | FileCheck %s
// RUN: %twins -DSHAPE=6 --svcomp | FileCheck %s
// CHECK: twins: {{2|8}} verdicts as expected
#include <stdlib.h>

extern int __VERIFIER_nondet_int(void);
#ifdef NATIVE
extern void verif_warn();
void reach_error(void) { verif_warn(); }
#else
extern void reach_error(void);
#endif

static int order;

#if SHAPE == 1
// A constructor sets what main reads.
static int ready;
__attribute__((constructor)) static void setup(void) { ready = 3; }
int main(void) {
  int x = __VERIFIER_nondet_int();
#ifdef REACH
  if (x == ready)
#else
  if (x == ready && !ready)
#endif
    reach_error();
  return 0;
}
#elif SHAPE == 2
// Constructors by priority, whatever their order in the file.
__attribute__((constructor(202))) static void second(void) {
  order = order * 10 + 2;
}
__attribute__((constructor(101))) static void first(void) {
  order = order * 10 + 1;
}
int main(void) {
  int x = __VERIFIER_nondet_int();
#ifdef REACH
  if (x == 1 && order == 12)
#else
  if (x == 1 && order == 21)
#endif
    reach_error();
  return 0;
}
#elif SHAPE == 3
// A destructor runs after main returns.
static int seen;
__attribute__((destructor)) static void finish(void) {
#ifdef REACH
  if (seen == 2)
#else
  if (seen == 2 && !order)
#endif
    reach_error();
}
int main(void) {
  seen = __VERIFIER_nondet_int();
  order = 1;
  return 0;
}
#elif SHAPE == 4 || SHAPE == 5
// Handlers run last registered first, before the destructors, also when a
// function called from main calls exit.
static void one(void) { order = order * 10 + 1; }
static void two(void) { order = order * 10 + 2; }
__attribute__((destructor)) static void finish(void) {
#ifdef REACH
  if (order == 21)
#else
  if (order == 12)
#endif
    reach_error();
}
static void quit(int x) {
  if (x == 1)
    exit(0);
}
int main(void) {
  int x = __VERIFIER_nondet_int();
  atexit(one);
  atexit(two);
#if SHAPE == 5
  quit(x);
  order = 5;
#endif
  return 0;
}
#elif SHAPE == 6
// A constructor registers a handler, which sees what main did.
static void check(void) {
#ifdef REACH
  if (order == 3)
#else
  if (order == 4)
#endif
    reach_error();
}
__attribute__((constructor)) static void setup(void) {
  atexit(check);
  order = 2;
}
int main(void) {
  order += __VERIFIER_nondet_int() == 1;
  return 0;
}
#endif
