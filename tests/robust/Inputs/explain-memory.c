/*
 * Makes a warn depend on an input, a global array and pointed-to memory.
 */
#include "verif.h"
int input(void);
int tab[4];
void f(int *p) {
  int i = input();
  if (i >= 0 && i < 4 && tab[i] == 5 && *p == 9)
    verif_warn();
}
