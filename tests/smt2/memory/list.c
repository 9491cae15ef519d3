// A linked list of struct node {int v; struct node *next;}, three nodes a,
// b, c whose values are inputs, linked as a fourth input says: 0 a -> b ->
// c, 1 c -> b -> a, 2 b -> a (two nodes; c left out). A loop walks it,
// counting the nodes, summing their values and keeping the last. The sum is
// that of the nodes linked, the last a or c as the order says: the warn,
// which needs one of those to be false, is reached by no run. With -DBUG it
// needs two nodes with a last value 7: order 2, a == 7. The nodes are
// locals or, with -DHEAP, blocks from malloc.
//
// Natively, every run with values from 5 to 8 and the order from -1 to 3.
// RUN: for v in "" "-DHEAP"; do \
// RUN:   echo "case $v:"; \
// RUN:   clang-19 -O1 -I %S/../../../include -Dmain=program $v %s %inputs/native.c -o %t.exe && \
// RUN:   %t.exe --fork 5:8 5:8 5:8 -1:3; \
// RUN:   clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG $v %s %inputs/native.c -o %t.exe && \
// RUN:   %t.exe --fork 5:8 5:8 5:8 -1:3; \
// RUN: done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE:      case :
// NATIVE-NEXT: 320 runs, 0 reach a warn
// NATIVE-NEXT: warn after 4 inputs: 16 runs, the first 7 5 5 2
// NATIVE-NEXT: 320 runs, 16 reach a warn
// NATIVE-NEXT: case -DHEAP:
// NATIVE-NEXT: 320 runs, 0 reach a warn
// NATIVE-NEXT: warn after 4 inputs: 16 runs, the first 7 5 5 2
// NATIVE-NEXT: 320 runs, 16 reach a warn
//
// The walk makes 3 passes at most: at -O0 its test is reached 4 times. At
// -O1 its header is its body (for.body; head is never null), so --unwind 2
// leaves every run with three nodes beyond the bound, not the two passes
// the -DBUG warn needs, and --unwind 1 cuts those too.
// RUN: %verdict --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DHEAP --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DHEAP -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DHEAP -DBUG --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DHEAP -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG --quelmar --entry main --unwind 2 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG --quelmar --entry main --unwind 1 | FileCheck --check-prefix=UNSAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()=7, __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=[[#]], __VERIFIER_nondet_int()=2){{$}}
#include "verif.h"
#include <stdlib.h>
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
struct node {
  int v;
  struct node *next;
};
int main(void) {
#ifdef HEAP
  struct node *a = malloc(sizeof *a), *b = malloc(sizeof *b), *c = malloc(sizeof *c);
#else
  struct node na, nb, nc;
  struct node *a = &na, *b = &nb, *c = &nc;
#endif
  a->v = input();
  b->v = input();
  c->v = input();
  struct node *head;
  switch (input()) {
  case 0:
    head = a, a->next = b, b->next = c, c->next = NULL;
    break;
  case 1:
    head = c, c->next = b, b->next = a, a->next = NULL;
    break;
  case 2:
    head = b, b->next = a, a->next = NULL;
    break;
  default:
    return 0;
  }
  int n = 0, sum = 0, last = 0;
  for (struct node *p = head; p; p = p->next) {
    n++;
    sum += p->v;
    last = p->v;
  }
#ifdef BUG
  if (n == 2 && last == 7)
#else
  if (sum != (n == 3 ? a->v + b->v + c->v : a->v + b->v) || last != (head == c ? a->v : head == b ? a->v : c->v))
#endif
    verif_warn();
  return 0;
}
