// quelmar-check without --unwind: the engines side by side (bounded runs
// at the bounds 1, 2, 4, 8, ..., each with the question whether the bound
// covers every run; the Horn clauses on z3; k-induction on both where
// quelmar has --kinduction), the first proof or decoded
// run the verdict, which names the engine. Native runs give the answers:
// - DEEP: the warn after 40 rounds of a loop that runs as long as the
//   inputs ask: no bound covers every run, and the Horn clauses have no
//   run to show; the bounded runs find it at --unwind 64, the first bound
//   of the doubling past 40, and the run replays natively. With --jobs 1
//   the engines take turns on one process, the same verdict.
// - COUNTERS: two counters that go up and down together, one by two and
//   the other by one: no bound covers every run, the Horn clauses prove
//   that the first stays twice the second. With a
//   --max-instructions that the bounded runs outgrow (they refuse a bound
//   that would make main longer), the Horn clauses answer all the same;
//   with --no-horn too, the verdict is UNKNOWN and the line of the bounded
//   runs says how far they got and why they stopped.
// - COVER: a product of at most five factors from 1 to 4 (at most 4^5 =
//   1024): --unwind 8 covers every run (--no-horn leaves the bounded runs
//   alone to prove it).
// - HEAP: a counter in a heap block, the warn after three rounds: --horn
//   refuses heap blocks, the bounded runs find the run at --unwind 4.
//   HEAP_SAFE: then two counters in a heap block, one of them (an input
//   chooses which) one up and the other one up too: they stay equal, but
//   no bound covers every run and --horn refuses (k-induction too):
//   UNKNOWN in the time given, each engine's line saying why.
// - STEP: two counters that go up by two together: the step of
//   k-induction holds at k 1 and the base with it (--no-horn leaves the
//   Horn clauses out, which prove it too; no bound covers every run).
// RUN: %cases
//
// CASES: inputs: --all 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1
// CASE: -DDEEP | native 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 => warn after 40 inputs; end | native => {{[0-9]+}} runs, 0 reach a warn
// CASE: -DCOUNTERS | native => {{[0-9]+}} runs, 0 reach a warn
// CASE: -DCOVER | native --all 0:6 0:3 0:3 0:3 0:3 0:3 => {{[0-9]+}} runs, 0 reach a warn
// CASE: -DHEAP | native => warn after 3 inputs: {{[0-9]+}} runs, the first 1 1 1; {{[0-9]+}} runs, {{[0-9]+}} reach a warn
// CASE: -DHEAP_SAFE | native => {{[0-9]+}} runs, 0 reach a warn
// CASES: levels: O1
// CASE: -DDEEP | check --entry main --replay => VIOLATION: a run of {{.*}}engines.c reaches a warn [bounded runs at --unwind 64, {{z3|cvc5}}]; ...; warn {{.*}} reached at {{.*}}; replay: confirmed, the program run with the harness reaches the warn | check --entry main --jobs 1 => VIOLATION: a run of {{.*}}engines.c reaches a warn [bounded runs at --unwind 64, {{z3|cvc5}}]; ...
// CASE: -DCOUNTERS | check --entry main => SAFE (proved for all runs): no run of {{.*}}engines.c reaches a warn without a stop [Horn clauses, z3] | check --entry main --jobs 1 => SAFE (proved for all runs): no run of {{.*}}engines.c reaches a warn without a stop [Horn clauses, z3] | check --entry main --max-instructions 100 => SAFE (proved for all runs): no run of {{.*}}engines.c reaches a warn without a stop [Horn clauses, z3]
// CASE: -DCOUNTERS | check --entry main --max-instructions 100 --no-horn --timeout 10 => UNKNOWN: no engine reached a verdict{{( within --timeout 10 s)?}}; bounded (z3): no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main whose header is while.body (cut_0@loop@main@while.body) (then quelmar refuses --unwind 8: function 'main': unwinding the loop at block 'while.body' 8 times would make the function [[#]] instructions long, more than the limit of 100 (--max-instructions){{.*}}); k-induction (z3): {{.*}}; bounded (cvc5): no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main{{.*}} (then quelmar refuses --unwind 8: {{.*}}); k-induction (cvc5): {{.*}}
// CASE: -DCOVER | check --entry main --no-horn => SAFE: no run of {{.*}}engines.c reaches a warn without a stop, and --unwind 8 covers every run [bounded runs at --unwind 8, {{z3|cvc5}}] | check --entry main --no-horn --jobs 1 => SAFE: no run of {{.*}}engines.c reaches a warn without a stop, and --unwind 8 covers every run [bounded runs at --unwind 8, {{z3|cvc5}}]
// CASE: -DHEAP | check --entry main --replay => VIOLATION: a run of {{.*}}engines.c reaches a warn [bounded runs at --unwind 4, {{z3|cvc5}}]; ...; replay: confirmed, the program run with the harness reaches the warn
// CASE: -DHEAP_SAFE | check --entry main --timeout 6 => UNKNOWN: no engine reached a verdict within --timeout 6 s; bounded (z3): {{.*}}; --horn: quelmar refuses it: the call of 'malloc' {{.*}}; k-induction (z3): quelmar refuses the induction step at k 1: --kinduction: the call of 'malloc' {{.*}}; bounded (cvc5): {{.*}}; k-induction (cvc5): quelmar refuses the induction step at k 1: {{.*}}
// CASE: -DSTEP | native => {{[0-9]+}} runs, 0 reach a warn | check --entry main --no-horn => SAFE (proved for all runs): no run of {{.*}}engines.c reaches a warn without a stop [k-induction at k 1, {{z3|cvc5}}] | check --entry main --no-horn --jobs 1 => SAFE (proved for all runs): no run of {{.*}}engines.c reaches a warn without a stop [k-induction at k 1, {{z3|cvc5}}]
#include "verif.h"
#include <stdlib.h>
int input(void);
int main(void) {
#if defined(DEEP)
  int n = 0;
  while (input()) {
    n++;
    if (n == 40)
      verif_warn();
  }
#elif defined(COUNTERS)
  unsigned x = 0, y = 0;
  while (input()) {
    if (input() && y > 0) {
      x -= 2;
      y--;
    } else {
      x += 2;
      y++;
    }
  }
  if (x != 2 * y)
    verif_warn();
#elif defined(STEP)
  unsigned x = 0, y = 0;
  while (input()) {
    x += 2;
    y += 2;
  }
  if (x != y)
    verif_warn();
#elif defined(COVER)
  int n = input();
  if (n < 0 || n > 5)
    return 0;
  unsigned m = 1;
  while (n-- > 0)
    m *= 1 + (input() & 3);
  if (m > 1024)
    verif_warn();
#elif defined(HEAP) || defined(HEAP_SAFE)
  int *c = malloc(sizeof *c);
  if (!c)
    return 0;
  *c = 0;
  while (input()) {
    ++*c;
#ifdef HEAP
    if (*c == 3)
      verif_warn();
#endif
  }
#ifdef HEAP_SAFE
  unsigned *d = malloc(2 * sizeof *d);
  if (!d)
    return 0;
  d[0] = d[1] = 0;
  while (input()) {
    unsigned k = input() & 1;
    d[k]++;
    d[k ^ 1]++;
  }
  if (d[0] != d[1])
    verif_warn();
#endif
#endif
  return 0;
}
