/* native.c - the native run of a property test (props.py): the program
 * built with clang's sanitizers, whose reports say which property a run
 * violates, and this file, which gives __VERIFIER_nondet_int the values of
 * the environment's PROPS_INPUTS ("V1 V2 ...", 0 after the last) and, at
 * the exit of the process, prints "live blocks at exit: N", the blocks of
 * malloc, calloc and realloc not freed (linked with
 * -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free).
 */
#include <stdio.h>
#include <stdlib.h>

void *__real_malloc(size_t);
void *__real_calloc(size_t, size_t);
void *__real_realloc(void *, size_t);
void __real_free(void *);

static long Live;

void *__wrap_malloc(size_t N) {
  void *P = __real_malloc(N);
  Live += P != 0;
  return P;
}

void *__wrap_calloc(size_t N, size_t M) {
  void *P = __real_calloc(N, M);
  Live += P != 0;
  return P;
}

void *__wrap_realloc(void *Old, size_t N) {
  void *P = __real_realloc(Old, N);
  if (!Old)
    Live += P != 0;
  else if (!P && !N)
    Live--;
  return P;
}

void __wrap_free(void *P) {
  Live -= P != 0;
  __real_free(P);
}

int __VERIFIER_nondet_int(void) {
  static const char *Next;
  if (!Next)
    Next = getenv("PROPS_INPUTS") ? getenv("PROPS_INPUTS") : "";
  char *End;
  long V = strtol(Next, &End, 10);
  if (End == Next)
    return 0;
  Next = End;
  return (int)V;
}

static void report(void) { fprintf(stderr, "live blocks at exit: %ld\n", Live); }

__attribute__((constructor)) static void start(void) { atexit(report); }
