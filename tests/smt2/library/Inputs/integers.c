/* A program for the tests of abs, labs, llabs, toupper and tolower
 * (integers.test): x is an input from -300 to 300. Each CASE asks one
 * question: with -DREACH one that some inputs answer, without it one that
 * none does. */
#include "verif.h"
int __VERIFIER_nondet_int(void);
/* Declared here: <stdlib.h> and <ctype.h> may define them inline. */
int abs(int);
long labs(long);
long long llabs(long long);
int toupper(int);
int tolower(int);

int main(void) {
  int x = __VERIFIER_nondet_int();
  if (x < -300 || x > 300)
    return 0;
#ifdef REACH
#define EITHER(Reach, Not) (Reach)
#else
#define EITHER(Reach, Not) (Not)
#endif
  int hit;
#if CASE == 1
  hit = EITHER(abs(x) == 299 && x < 0, abs(x) < 0 || (abs(x) != x && x > 0));
#elif CASE == 2
  hit = EITHER(labs(x - 5000000000L) == 4999999999L,
               labs(x - 5000000000L) < 4999999700L);
#elif CASE == 3
  hit = EITHER(llabs(x * -4000000000LL) == 1200000000000LL,
               llabs(x * 4000000000LL) % 4000000000LL != 0);
#elif CASE == 4
  /* The C locale; glibc takes -128..-2 as 128..254. */
  if (x < -128 || x > 255)
    return 0;
  hit = EITHER(toupper(x) == 'Q' && x != 'Q',
               toupper(x) == 'q' || (toupper(x) != x && (x < 'a' || x > 'z') &&
                                     x >= -1));
#elif CASE == 5
  if (x < -128 || x > 255)
    return 0;
  hit = EITHER(tolower(x) == 200 && x < 0,
               tolower(x) == 'Q' || tolower(x) == -2);
#endif
  if (hit)
    verif_warn();
  return 0;
}
