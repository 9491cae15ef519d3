/*===- models.c - Bodies of C library functions for --smt2 -----------------===
 *
 * quelmar links these definitions into a whole program (--entry) in place
 * of the library's declarations, so that their calls are followed like the
 * program's own: inlined, their loops unwound by --unwind. Each one does
 * what the C standard says, and where the standard leaves a result open,
 * what glibc does (the harness runs glibc's), or a free choice:
 *
 * - strcmp, strncmp, memcmp and bcmp return the difference of the first
 *   bytes that differ, as unsigned chars (glibc's and musl's result).
 * - toupper and tolower are those of the "C" locale; glibc takes -128..-2
 *   as 128..254. An argument outside -128..255 is undefined.
 * - qsort sorts by insertion and bsearch halves its range; where elements
 *   compare equal, a free choice (__quelmar_choice, an input of the run)
 *   says which order qsort leaves them in and which one bsearch returns,
 *   so every result the standard allows is a run.
 * - None of these sets errno.
 *
 * __quelmar_undefined() stands for undefined behaviour: quelmar makes its
 * calls unreachable. Compiled with clang-19 -O1 -fno-builtin, so that clang
 * does not take these loops for the functions they define.
 *
 *===----------------------------------------------------------------------===*/

typedef __SIZE_TYPE__ size_t;
#define NULL ((void *)0)

_Noreturn void __quelmar_undefined(void);
_Bool __quelmar_choice(void);

size_t strlen(const char *s) {
  size_t n = 0;
  while (s[n])
    ++n;
  return n;
}

size_t strnlen(const char *s, size_t max) {
  size_t n = 0;
  while (n < max && s[n])
    ++n;
  return n;
}

int strcmp(const char *a, const char *b) {
  const unsigned char *p = (const unsigned char *)a;
  const unsigned char *q = (const unsigned char *)b;
  while (*p && *p == *q) {
    ++p;
    ++q;
  }
  return *p - *q;
}

int strncmp(const char *a, const char *b, size_t n) {
  const unsigned char *p = (const unsigned char *)a;
  const unsigned char *q = (const unsigned char *)b;
  for (size_t k = 0; k < n; ++k) {
    if (p[k] != q[k])
      return p[k] - q[k];
    if (!p[k])
      return 0;
  }
  return 0;
}

static int compareBytes(const void *a, const void *b, size_t n) {
  const unsigned char *p = a, *q = b;
  for (size_t k = 0; k < n; ++k)
    if (p[k] != q[k])
      return p[k] - q[k];
  return 0;
}

int memcmp(const void *a, const void *b, size_t n) {
  return compareBytes(a, b, n);
}

int bcmp(const void *a, const void *b, size_t n) {
  return compareBytes(a, b, n);
}

char *strcpy(char *dst, const char *src) {
  size_t k = 0;
  while ((dst[k] = src[k]))
    ++k;
  return dst;
}

char *strncpy(char *dst, const char *src, size_t n) {
  size_t k = 0;
  for (; k < n && src[k]; ++k)
    dst[k] = src[k];
  for (; k < n; ++k)
    dst[k] = 0;
  return dst;
}

char *strcat(char *dst, const char *src) {
  size_t n = 0;
  while (dst[n])
    ++n;
  size_t k = 0;
  while ((dst[n + k] = src[k]))
    ++k;
  return dst;
}

char *strchr(const char *s, int c) {
  for (;; ++s) {
    if (*s == (char)c)
      return (char *)s;
    if (!*s)
      return NULL;
  }
}

void *memchr(const void *s, int c, size_t n) {
  const unsigned char *p = s;
  for (size_t k = 0; k < n; ++k)
    if (p[k] == (unsigned char)c)
      return (void *)(p + k);
  return NULL;
}

/* The minimum's absolute value does not fit: undefined. */
int abs(int x) { return x < 0 ? -x : x; }
long labs(long x) { return x < 0 ? -x : x; }
long long llabs(long long x) { return x < 0 ? -x : x; }

static int characterArgument(int c) {
  if (c < -128 || c > 255)
    __quelmar_undefined();
  return c < -1 ? c + 256 : c;
}

int toupper(int c) {
  c = characterArgument(c);
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int tolower(int c) {
  c = characterArgument(c);
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

/* Swaps the size bytes at p and x: by eight and four at a time, where it
   can, so that a loop of an element's bytes is short. */
static void swap(unsigned char *p, unsigned char *x, size_t size) {
  size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    unsigned long long t, u;
    __builtin_memcpy(&t, p + k, 8);
    __builtin_memcpy(&u, x + k, 8);
    __builtin_memcpy(p + k, &u, 8);
    __builtin_memcpy(x + k, &t, 8);
  }
  if (k + 4 <= size) {
    unsigned t, u;
    __builtin_memcpy(&t, p + k, 4);
    __builtin_memcpy(&u, x + k, 4);
    __builtin_memcpy(p + k, &u, 4);
    __builtin_memcpy(x + k, &t, 4);
    k += 4;
  }
  for (; k < size; ++k) {
    unsigned char t = p[k];
    p[k] = x[k];
    x[k] = t;
  }
}

void qsort(void *base, size_t n, size_t size,
           int (*compare)(const void *, const void *)) {
  unsigned char *a = base;
  for (size_t i = 1; i < n; ++i) {
    /* Element i moves down past the greater ones before it, and past an
       equal one where the choice says so. */
    for (size_t j = i; j > 0; --j) {
      unsigned char *x = a + j * size, *p = x - size;
      int r = compare(p, x);
      if (r < 0 || (r == 0 && !__quelmar_choice()))
        break;
      swap(p, x, size);
    }
  }
}

void *bsearch(const void *key, const void *base, size_t n, size_t size,
              int (*compare)(const void *, const void *)) {
  const unsigned char *a = base;
  void *found = NULL;
  size_t lo = 0, hi = n;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    const unsigned char *p = a + mid * size;
    int r = compare(key, p);
    if (r < 0) {
      hi = mid;
    } else if (r > 0) {
      lo = mid + 1;
    } else {
      /* One of the equal elements: this one, or one found further on
         (this one if none is). */
      found = (void *)p;
      if (__quelmar_choice())
        return found;
      if (__quelmar_choice())
        hi = mid;
      else
        lo = mid + 1;
    }
  }
  return found;
}
