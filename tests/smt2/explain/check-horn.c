// quelmar-check beyond the bound: the Horn clauses of quelmar --horn, asked
// of z3. Two counters go up together on one input and down together on
// another (never below zero), for as many rounds as the inputs ask: no
// bound covers every run.
// - As it is, the warn needs the counters to differ, which no run has
//   (they are equal after every round): z3 proves it for all runs, with
//   or without --unwind, and with --solver cvc5 too (the Horn question
//   still goes to z3).
// - With -DBUG the warn needs x == 6, six rounds up: no run within
//   --unwind 4 reaches it, the Horn clauses have one (said, still
//   UNKNOWN), and --unwind 6 shows it (replayed natively); without
//   --unwind the bounded runs find it at --unwind 8, the first bound of
//   1, 2, 4, 8 that reaches six rounds.
// - With -DDEEP the warn needs x == 1000, a run of 1000 rounds that z3's
//   Horn solver does not find in a second: no answer in the time left.
// - With -DMEMORY the counters are an array indexed by an input, memory
//   that the loop keeps: the predicates carry it, and z3 proves it (the
//   calls to input may write memory that the program does not know: the
//   SAFE line says the clauses approximate).
// - With -DHEAP the array is a heap block: --horn refuses, and says why.
// - With -DBEFORE an array is used before the loop only (one of its two
//   elements set to 1, by an input; the loop starts from their sum, and
//   x = 2 - x keeps 1): the Horn clauses take it and z3 proves that the
//   counter stays 1. The script approximates (the calls to input may
//   write memory): the SAFE line says so.
// Native runs over every input sequence of up to 16 zeros and ones give the
// expected answers of the bounded cases (BUG: the first warn after 13
// inputs, six rounds up; the others: none).
// Native runs, then each verdict with z3 and with cvc5.
// RUN: %cases
// CASES: inputs: --all 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1 0:1
// CASE: -DSAFE | native => {{[0-9]+}} runs, 0 reach a warn
// CASE: -DBUG | native => warn after 13 inputs: 1 runs, the first 1 1 1 1 1 1 1 1 1 1 1 1 0; warn after 15 inputs: 1 runs, the first 1 0 1 1 1 1 1 1 1 1 1 1 1 1 0; {{[0-9]+}} runs, 2 reach a warn
// CASE: -DMEMORY | native => {{[0-9]+}} runs, 0 reach a warn
// CASE: -DHEAP | native => {{[0-9]+}} runs, 0 reach a warn
// CASE: -DBEFORE | native => {{[0-9]+}} runs, 0 reach a warn
// CASE: | check --entry main --unwind 4 --solver z3 => SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop | check --entry main --solver z3 => SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop [Horn clauses, z3]
// CASE: -DBUG | check --entry main --unwind 4 --solver z3 => UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main whose header is while.body (cut_0@loop@main@while.body): raise N; --horn: z3 finds a run beyond the bound that reaches a warn (raise --unwind to see it); run of 'main' {{.*}}; ... | check --entry main --solver z3 --replay => VIOLATION: a run of {{.*}}check-horn.c reaches a warn [bounded runs at --unwind 8, z3]; ...; replay: confirmed, the program run with the harness reaches the warn | check --entry main --unwind 6 --solver z3 --replay => VIOLATION: a run of {{.*}}check-horn.c reaches a warn; ...; replay: confirmed, the program run with the harness reaches the warn
// CASE: | check --entry main --unwind 4 --solver cvc5 => SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop; note: the Horn clauses were asked of z3 (cvc5 does not read them) | check --entry main --solver cvc5 => SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop [Horn clauses, z3]; note: the Horn clauses were asked of z3 (cvc5 does not read them)
// CASE: -DBUG | check --entry main --unwind 4 --solver cvc5 => UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main whose header is while.body (cut_0@loop@main@while.body): raise N; --horn: z3 finds a run beyond the bound that reaches a warn (raise --unwind to see it); note: the Horn clauses were asked of z3 (cvc5 does not read them); run of 'main' {{.*}}; ... | check --entry main --solver cvc5 --replay => VIOLATION: a run of {{.*}}check-horn.c reaches a warn [bounded runs at --unwind 8, cvc5]; ...; replay: confirmed, the program run with the harness reaches the warn | check --entry main --unwind 6 --solver cvc5 --replay => VIOLATION: a run of {{.*}}check-horn.c reaches a warn; ...; replay: confirmed, the program run with the harness reaches the warn
// CASE: -DMEMORY | check --entry main --unwind 4 => SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop (the Horn clauses approximate {{[1-9][0-9]*}} places: more runs than the program has, an invariant holds all the same)
//
// The refusals, the time and z3 alone (cvc5 takes minutes on the bounded
// questions of the arrays). HEAP: --horn refuses the loop and says
// why, no note of z3 (not asked). DEEP: the Horn question gets what the
// bounded questions leave of --timeout, a second or two, and with half a
// second nothing. Without --entry, --horn has no runs to follow.
// CASE: -DHEAP | check --entry main --unwind 4 => UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound of the loop of main whose header is while.body{{.*}}; --horn: quelmar refuses it: the call of 'malloc' in block 'entry' of function 'main' ({{.*}}check-horn.c:{{[0-9]+}}) works on heap blocks, {{.*}}; run of 'main'{{.*}}; ... not note:
// CASE: -DBEFORE | check --entry main --unwind 3 => SAFE (proved for all runs): no run of {{.*}}check-horn.c reaches a warn without a stop (the Horn clauses approximate {{[1-9][0-9]*}} places: more runs than the program has, an invariant holds all the same)
// CASE: -DDEEP | check --entry main --unwind 2 --timeout 3 => UNKNOWN: no run within --unwind 2 reaches a warn, but a run goes beyond the bound{{.*}}; --horn: z3 did not answer within {{[12]}} s; ... | check --entry main --unwind 2 --timeout 0.5 => UNKNOWN: no run within --unwind 2 reaches a warn, but a run goes beyond the bound{{.*}}; --horn: not asked: no time left of --timeout 0.5 s; ...
// CASE: | check --unwind 4 => UNKNOWN: no run within --unwind 4 reaches a warn, but a run goes beyond the bound{{.*}}; --horn: quelmar refuses it: --horn needs --smt2 and --entry (or --svcomp); ...
#include "verif.h"
#include <stdlib.h>
int input(void);
int main(void) {
#if defined(BEFORE)
  unsigned c[2] = {0, 0};
  c[input() & 1] = 1;
  unsigned x = c[0] + c[1];
  while (input())
    if (input())
      x = 2 - x;
  if (x != 1)
    verif_warn();
#elif defined(MEMORY) || defined(HEAP)
#if defined(HEAP)
  unsigned *c = malloc(2 * sizeof *c);
  if (!c)
    return 0;
  c[0] = c[1] = 0;
#else
  unsigned c[2] = {0, 0};
#endif
  while (input()) {
    unsigned k = input() & 1;
    c[k]++;
    c[k ^ 1]++;
  }
  if (c[0] != c[1])
    verif_warn();
#else
  unsigned x = 0, y = 0;
  while (input()) {
    if (input()) {
      x++;
      y++;
    } else if (x > 0) {
      x--;
      y--;
    }
  }
#if defined(BUG)
  if (x == 6)
#elif defined(DEEP)
  if (x == 1000)
#else
  if (x != y)
#endif
    verif_warn();
#endif
  return 0;
}
