// An array of three structs {char tag; int x; short y; long long z;}
// (fields at offsets 0, 4, 8 and 16, padding between them), set up by a
// loop, then pointers to fields of elements chosen by inputs i and j
// (guarded to 0..2): py = &r[i].y, px = &r[j].x; *py = v (an input cut to
// a short), *px += *py, and c = r[j] is a copy of the whole struct. Every
// field of c is then known: tag 'a' + j, x 10 * j + *py, y *py when i == j
// and -j otherwise, z 1000 + j. The warn needs one of them to differ: no run
// reaches it. With -DBUG it needs c.x == 25 with c.y == -j (i != j): v is
// 25, 15 or 5 for j 0, 1 or 2.
//
// Natively, every run with i and j from -1 to 3 and v from -2 to 30.
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program %s %inputs/native.c -o %t.exe
// RUN: %t.exe --all -1:3 -1:3 -2:30 | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE: 313 runs, 0 reach a warn
// RUN: clang-19 -O1 -I %S/../../../include -Dmain=program -DBUG %s %inputs/native.c -o %t.bug.exe
// RUN: %t.bug.exe --all -1:3 -1:3 -2:30 | FileCheck --match-full-lines --check-prefix=NATIVE-BUG %s
// NATIVE-BUG: warn after 3 inputs: 6 runs, the first 0 1 15
// NATIVE-BUG-NEXT: 313 runs, 6 reach a warn
//
// At -O0 the loop's test is its header: 3 passes arrive there 4 times.
// RUN: %verdict --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=UNSAT %s
// RUN: %verdict -DBUG --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// RUN: %verdict -DBUG -O0 -Xclang -disable-O0-optnone --quelmar --entry main --unwind 4 | FileCheck --check-prefix=SAT %s
// UNSAT: z3: unsat
// UNSAT-NEXT: cvc5: unsat
// UNSAT-NEXT: verdict: unsat
// SAT: verdict: sat
// SAT-NEXT: replay: warn reached (main, {{.*}})
// SAT-NEXT: replay original: warn reached (main, __VERIFIER_nondet_int()={{[012]}}, __VERIFIER_nondet_int()={{(0, __VERIFIER_nondet_int\(\)=25|1, __VERIFIER_nondet_int\(\)=15|2, __VERIFIER_nondet_int\(\)=5)}}){{$}}
#include "verif.h"
/* Inputs: unlike input(), __VERIFIER_nondet_int writes no memory. */
int __VERIFIER_nondet_int(void);
#define input __VERIFIER_nondet_int
struct rec {
  char tag;
  int x;
  short y;
  long long z;
};
int main(void) {
  struct rec r[3];
  for (int k = 0; k < 3; k++) {
    r[k].tag = 'a' + k;
    r[k].x = 10 * k;
    r[k].y = -k;
    r[k].z = 1000 + k;
  }
  int i = input(), j = input();
  if (i < 0 || i > 2 || j < 0 || j > 2)
    return 0;
  short *py = &r[i].y;
  int *px = &r[j].x;
  *py = input();
  *px += *py;
  struct rec c = r[j];
#ifdef BUG
  if (c.tag == 'a' + j && c.x == 25 && c.y == -j && c.z == 1000 + j)
#else
  if (c.tag != 'a' + j || c.x != 10 * j + *py || c.y != (i == j ? *py : -j) || c.z != 1000 + j)
#endif
    verif_warn();
  return 0;
}
