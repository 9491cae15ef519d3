/* A program for the tests of the string functions that quelmar follows a
 * body of (strings-*.test). s and t are strings of three characters from
 * inputs (0 for the nul, 1 for 'a', 2 for 'b'), each with a nul after them;
 * d is "xxxxxxx". Each CASE asks one question of one function: with
 * -DREACH one that some inputs answer, without it one that none does. */
#include "verif.h"
#include <string.h>
#include <strings.h>
int __VERIFIER_nondet_int(void);

static char character(int v) { return v == 0 ? 0 : v == 1 ? 'a' : 'b'; }

int main(void) {
  char s[4], t[4], d[8] = "xxxxxxx";
  for (int k = 0; k < 3; ++k) {
    int v = __VERIFIER_nondet_int();
    if (v < 0 || v > 2)
      return 0;
    s[k] = character(v);
  }
  for (int k = 0; k < 3; ++k) {
    int v = __VERIFIER_nondet_int();
    if (v < 0 || v > 2)
      return 0;
    t[k] = character(v);
  }
  s[3] = t[3] = 0;
#ifdef REACH
#define EITHER(Reach, Not) (Reach)
#else
#define EITHER(Reach, Not) (Not)
#endif
  int hit;
#if CASE == 1
  hit = EITHER(strlen(s) == 3 && s[2] == 'a', strlen(s) == 4);
#elif CASE == 2
  hit = EITHER(strnlen(s, 2) == 2, strnlen(s, 2) == 3);
#elif CASE == 3
  // Natively the difference of the bytes: 'b' - 0 for "b" against "".
  hit = EITHER(strcmp(s, t) == 'b', strcmp(s, t) == 'b' + 1 ||
                                        (strcmp(s, t) == 0 && s[0] != t[0]));
#elif CASE == 4
  // Equal within the first two, apart after them; never apart at the first.
  hit = EITHER(strncmp(s, t, 2) == 0 && s[2] != t[2] && s[1] != 0,
               strncmp(s, t, 2) == 0 && s[0] != t[0]);
#elif CASE == 5
  // memcmp reads past a nul.
  hit = EITHER(memcmp(s, t, 3) < 0 && s[0] == 0 && t[0] == 0,
               memcmp(s, t, 3) == 0 && s[2] != t[2]);
#elif CASE == 6
  hit = EITHER(bcmp(s, t, 3) != 0 && s[0] == t[0] && s[1] == t[1],
               bcmp(s, t, 3) != 0 && s[0] == t[0] && s[1] == t[1] &&
                   s[2] == t[2]);
#elif CASE == 7
  // The copy ends at the nul: the rest of d stays.
  hit = EITHER(strcpy(d, s) == d && d[1] == 'x',
               strcpy(d, s) != d || (d[1] == 'x' && s[0] != 0) || d[4] != 'x');
#elif CASE == 8
  // strncpy pads with nuls, and writes no nul after n characters.
  hit = EITHER(strncpy(d, s, 3) == d && d[2] == 0 && s[2] == 'b',
               strncpy(d, s, 3) != d || d[3] != 'x' || (d[1] == 0 && d[2] != 0));
#elif CASE == 9
  d[2] = 0;
  hit = EITHER(strcat(d, s) == d && d[4] == 'b' && d[5] == 0,
               strcat(d, s) != d || d[2] != s[0] ||
                   (s[0] && s[1] && s[2] && d[5]) ||
                   d[6] != 'x');
#elif CASE == 10
  // strchr finds the nul too.
  hit = EITHER(strchr(s, 'b') == s + 2 && strchr(s, 0) == s + 3,
               strchr(s, 'b') == s + 3 || strchr(s, 0) == 0 ||
                   (strchr(s, 'a') && *strchr(s, 'a') != 'a'));
#elif CASE == 11
  // memchr reads past a nul.
  hit = EITHER(memchr(s, 'b', 3) == s + 2 && s[0] == 0,
               memchr(s, 'b', 2) == s + 2 || memchr(s, 'c', 3) != 0);
#elif CASE == 12
  // Copying then comparing: strcmp of the copy is 0.
  hit = EITHER(strcmp(strcpy(d, t), s) < 0 && d[0] == 'a',
               strcmp(strcpy(d, t), t) != 0);
#elif CASE == 13
  // strncmp stops at a nul.
  hit = EITHER(strncmp(s, t, 3) == 0 && s[1] == 0 && t[2] != s[2],
               strncmp(s, t, 3) == 0 && strcmp(s, t) != 0);
#elif CASE == 14
  // memcmp's difference of the bytes: 'b' - 'a' at most in the first.
  hit = EITHER(memcmp(s, t, 2) == 'b' - 'a' && s[0] == t[0],
               memcmp(s, t, 3) > 'b');
#endif
  if (hit)
    verif_warn();
  return 0;
}
