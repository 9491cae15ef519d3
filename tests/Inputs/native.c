/* native.c - runs a test program natively, as the runs that quelmar's
 * script speaks of, so that a test's expected verdict comes from the
 * program and not from the encoder.
 *
 * Build the program with its main renamed, together with this file:
 *   clang-19 -O1 -I include -Dmain=program prog.c native.c -o prog
 * The program reads its inputs with int input(void) (or
 * __VERIFIER_nondet_int, the same) and uses the markers of verif.h.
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
 *   prog --fork LO:HI LO:HI ...
 *     as --all, but each run is made in a process of its own (its standard
 *     output and error discarded; main's return is a call of exit, so that
 *     atexit handlers and destructors run), so that the program may keep
 *     globals and exit, and
 *     a run may end in a crash: built with -fsanitize=address, an access
 *     outside every object, after free, or a double free ends the run where
 *     it is made, as undefined behaviour does. What a run did up to its end
 *     counts. When runs crash, "C runs end in a crash" follows.
 */
#undef main
#include <fcntl.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

enum { MaxInputs = 64 };
static long Values[MaxInputs];
static int Given, All;
/* What a run does. With --fork it lives in memory shared with the child
   that makes the run, which may end at any point. */
struct State {
  int Used, Warned, WarnAt, Stopped;
  volatile int Ended; /* 1: beyond the ranges, 2: a failed assumption */
};
static struct State Local, *St = &Local;
#define Used (St->Used)
#define Warned (St->Warned)
#define WarnAt (St->WarnAt)
#define Stopped (St->Stopped)
#define Ended (St->Ended)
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

/* SV-COMP's name of an input: quelmar takes its calls as writing no memory,
   where a call of input() may write whatever code outside can reach. */
int __VERIFIER_nondet_int(void) { return input(); }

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

/* A block still allocated when a run exits is no crash of the run: the
   leak check of -fsanitize=address stays off (a hook it asks at exit). */
int __lsan_is_turned_off(void) { return 1; }

static long Lo[MaxInputs], Hi[MaxInputs];
static long Runs[MaxInputs + 1], First[MaxInputs + 1][MaxInputs];

/* One run in a child process; whether it crashed (a signal or a status
   other than 0). */
static int forked(void) {
  fflush(stdout);
  pid_t Child = fork();
  if (Child < 0)
    exit(2);
  if (Child == 0) {
    int Null = open("/dev/null", O_WRONLY);
    if (Null >= 0) {
      dup2(Null, 1);
      dup2(Null, 2);
    }
    /* A return from main is a call of exit: the handlers that atexit
       registered and the destructors run, in the child. */
    if (!setjmp(End)) {
      program();
      exit(0);
    }
    _exit(0);
  }
  int Status;
  if (waitpid(Child, &Status, 0) != Child)
    exit(2);
  return !WIFEXITED(Status) || WEXITSTATUS(Status) != 0;
}

static int enumerate(int N, int Fork) {
  long Total = 0, Reaching = 0, Crashed = 0;
  for (int I = 0; I < N; ++I)
    Values[I] = Lo[I];
  All = 1;
  Given = N;
  if (Fork) {
    St = mmap(NULL, sizeof *St, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (St == MAP_FAILED)
      return 2;
  }
  for (;;) {
    Used = Warned = Stopped = Ended = 0;
    int Crash = 0;
    if (Fork)
      Crash = forked();
    else if (!setjmp(End))
      program();
    /* A run that read fewer inputs than there are ranges is counted once:
       where the inputs it did not read are at the low ends. */
    int Once = 1;
    for (int I = Used; I < N; ++I)
      Once &= Values[I] == Lo[I];
    if (Ended != 1 && Once) {
      ++Total;
      Crashed += Crash;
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
  if (Crashed)
    printf("%ld runs end in a crash\n", Crashed);
  return 0;
}

int main(int argc, char **argv) {
  setvbuf(stdout, NULL, _IONBF, 0);
  if (argc > 1 && argv[1][0] == '-' && argv[1][1] == '-') {
    int Fork = strcmp(argv[1], "--fork") == 0;
    int N = argc - 2;
    if (N > MaxInputs)
      return 2;
    for (int I = 0; I < N; ++I)
      if (sscanf(argv[I + 2], "%ld:%ld", &Lo[I], &Hi[I]) != 2 || Lo[I] > Hi[I])
        return 2;
    return enumerate(N, Fork);
  }
  Given = argc - 1 < MaxInputs ? argc - 1 : MaxInputs;
  for (int I = 0; I < Given; ++I)
    Values[I] = strtol(argv[I + 1], NULL, 0);
  program();
  printf("end\n");
  return 0;
}
