/* A program for the tests of qsort and bsearch (sort-*.test). a holds
 * three inputs from 0 to 2 (as unsigned chars: cvc5 decides the questions
 * of sorting ints in memory too slowly) and k a fourth from 0 to 3, the key
 * sought.
 * Each CASE asks one question: with -DREACH one that some inputs answer,
 * without it one that none does. The comparator compares ints; with
 * -DCOUNT it counts its calls in a static, with -DWARN it reaches the warn
 * where it compares two equal elements. */
#include "verif.h"
/* Declared here: with optimisation, glibc's <stdlib.h> defines bsearch
   inline, and the call would be gone. */
typedef __SIZE_TYPE__ size_t;
void qsort(void *, size_t, size_t, int (*)(const void *, const void *));
void *bsearch(const void *, const void *, size_t, size_t,
              int (*)(const void *, const void *));
int __VERIFIER_nondet_int(void);

static int calls;

static int compare(const void *p, const void *q) {
  int x = *(const unsigned char *)p, y = *(const unsigned char *)q;
#ifdef COUNT
  ++calls;
#endif
#ifdef WARN
#ifdef REACH
  if (x == y)
#else
  if (x > 2 || y > 3)
#endif
    verif_warn();
#endif
  return (x > y) - (x < y);
}

/* Items sorted by key alone: tag tells equal keys apart. */
struct item {
  unsigned char key, tag;
};

static int byKey(const void *p, const void *q) {
  int x = ((const struct item *)p)->key, y = ((const struct item *)q)->key;
  return (x > y) - (x < y);
}

int main(void) {
  unsigned char a[3];
  for (int j = 0; j < 3; ++j) {
    int v = __VERIFIER_nondet_int();
    if (v < 0 || v > 2)
      return 0;
    a[j] = v;
  }
  int k = __VERIFIER_nondet_int();
  if (k < 0 || k > 3)
    return 0;
  unsigned char key = k;
  int first = a[0], sum = a[0] + a[1] + a[2];
#ifdef REACH
#define EITHER(Reach, Not) (Reach)
#else
#define EITHER(Reach, Not) (Not)
#endif
  int hit = 0;
#if CASE == 1
  /* Sorted, the same elements. */
  qsort(a, 3, sizeof a[0], compare);
  hit = EITHER(first == 2 && a[0] == 0 && a[2] == 2,
               a[0] > a[1] || a[1] > a[2] || a[0] + a[1] + a[2] != sum);
#elif CASE == 2
  /* Sorting three elements takes two comparisons at least. */
  qsort(a, 3, sizeof a[0], compare);
  hit = EITHER(calls >= 2, calls < 2);
#elif CASE == 3
  qsort(a, 3, sizeof a[0], compare);
#elif CASE == 4
  /* Found where the key is, and only there. */
  qsort(a, 3, sizeof a[0], compare);
  unsigned char *r = bsearch(&key, a, 3, sizeof a[0], compare);
  hit = EITHER(r && k == 2 && a[1] == 0,
               (r && *r != k) ||
                   (!r && (a[0] == k || a[1] == k || a[2] == k)));
#elif CASE == 5
  /* The middle element first; one comparison at least. */
  qsort(a, 3, sizeof a[0], compare);
  calls = 0;
  unsigned char *r = bsearch(&key, a, 3, sizeof a[0], compare);
  hit = EITHER(r == &a[1] && calls == 1, calls == 0);
#elif CASE == 6
  /* Two equal keys in either order: the standard leaves it open. */
  struct item items[2] = {{a[0], 0}, {a[1], 1}};
  qsort(items, 2, sizeof items[0], byKey);
  hit = EITHER(items[0].key == items[1].key && items[0].tag == 1,
               items[0].key > items[1].key || items[0].tag == items[1].tag);
#elif CASE == 7
  /* Any of the equal elements may be found. */
  static const unsigned char b[4] = {1, 3, 3, 5};
  unsigned char three = 3;
  const unsigned char *r = bsearch(&three, b, 4, sizeof b[0], compare);
  hit = EITHER(r == &b[1] && k == 0, r != &b[1] && r != &b[2]);
#endif
  if (hit)
    verif_warn();
  return 0;
}
