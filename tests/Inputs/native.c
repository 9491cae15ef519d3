/* native.c - runs a test program natively, as the runs that quelmar's
 * script speaks of, so that a test's expected verdict comes from the
 * program and not from the encoder.
 *
 * Build the program with its main renamed, together with this file:
 *   clang-19 -O1 -I include -Dmain=program prog.c native.c -o prog
 * The program reads its inputs with int input(void) and uses the markers of
 * verif.h.
 *
 *   prog V1 V2 ...
 *     one run: input() returns V1, V2, ... and 0 after the last; a warn
 *     prints "warn after K inputs" (K inputs read so far), a stop "stop", a
 *     failed verif_assume "end assume-of-false" (and the run ends), the
 *     return from main "end".
 *   prog --all LO:HI LO:HI ...
 *     every run whose inputs are taken from the ranges, the i-th input from
 *     the i-th range. A run that asks for more inputs than there are ranges
 *     is left out (a longer list of ranges covers it); a failed verif_assume
 *     ends a run. For each K, the runs that reach a warn after K inputs and
 *     no stop are counted, and the first of them in the order of the inputs
 *     is shown: "warn after K inputs: R runs, the first V1 V2 ...". Then
 *     "N runs, W reach a warn". The program must keep no state between
 *     runs (no globals, no exit).
 */
#undef main
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

enum { MaxInputs = 64 };
static long Values[MaxInputs];
static int Given, Used, All, Warned, WarnAt, Stopped;
static volatile int Ended; /* 1: beyond the ranges, 2: a failed assumption */
static jmp_buf End;

int program(void);

int input(void) {
  if (Used == Given) {
    if (All) {
      Ended = 1; /* beyond the ranges: not a run of this list */
      longjmp(End, 1);
    }
    ++Used;
    return 0;
  }
  return (int)Values[Used++];
}

void verif_warn() {
  if (!Warned) {
    Warned = 1;
    WarnAt = Used;
  }
  if (!All)
    printf("warn after %d inputs\n", Used);
}

void verif_stop() {
  Stopped = 1;
  if (!All)
    printf("stop\n");
}

void verif_fail() {}

void verif_assume(int Holds) {
  if (Holds)
    return;
  if (All) {
    Ended = 2; /* the run ends here */
    longjmp(End, 1);
  }
  printf("end assume-of-false\n");
  exit(0);
}

static long Lo[MaxInputs], Hi[MaxInputs];
static long Runs[MaxInputs + 1], First[MaxInputs + 1][MaxInputs];

static int enumerate(int N) {
  long Total = 0, Reaching = 0;
  for (int I = 0; I < N; ++I)
    Values[I] = Lo[I];
  All = 1;
  Given = N;
  for (;;) {
    Used = Warned = Stopped = Ended = 0;
    if (!setjmp(End))
      program();
    /* A run that read fewer inputs than there are ranges is counted once:
       where the inputs it did not read are at the low ends. */
    int Once = 1;
    for (int I = Used; I < N; ++I)
      Once &= Values[I] == Lo[I];
    if (Ended != 1 && Once) {
      ++Total;
      if (Warned && !Stopped) {
        ++Reaching;
        if (!Runs[WarnAt]++)
          for (int I = 0; I < WarnAt; ++I)
            First[WarnAt][I] = Values[I];
      }
    }
    int I = N - 1;
    while (I >= 0 && Values[I] == Hi[I])
      Values[I] = Lo[I], --I;
    if (I < 0)
      break;
    ++Values[I];
  }
  for (int K = 0; K <= N; ++K)
    if (Runs[K]) {
      printf("warn after %d inputs: %ld runs, the first", K, Runs[K]);
      for (int I = 0; I < K; ++I)
        printf(" %ld", First[K][I]);
      printf("\n");
    }
  printf("%ld runs, %ld reach a warn\n", Total, Reaching);
  return 0;
}

int main(int argc, char **argv) {
  setvbuf(stdout, NULL, _IONBF, 0);
  if (argc > 1 && argv[1][0] == '-' && argv[1][1] == '-') {
    int N = argc - 2;
    if (N > MaxInputs)
      return 2;
    for (int I = 0; I < N; ++I)
      if (sscanf(argv[I + 2], "%ld:%ld", &Lo[I], &Hi[I]) != 2 || Lo[I] > Hi[I])
        return 2;
    return enumerate(N);
  }
  Given = argc - 1 < MaxInputs ? argc - 1 : MaxInputs;
  for (int I = 0; I < Given; ++I)
    Values[I] = strtol(argv[I + 1], NULL, 0);
  program();
  printf("end\n");
  return 0;
}
