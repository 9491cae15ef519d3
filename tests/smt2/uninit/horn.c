// The Horn clauses read memory as the bounded script does, under --svcomp
// too: bytes never written are inputs (UNINIT: a[i & 3] read twice in a
// loop agrees with itself, so no run of any length reaches the error,
// while under LLVM's undef each read is its own), and an access outside
// every live object goes on (NULLP: a store through null at pass 2, then
// the error; OOB: a read of a[i & 7] beyond int a[4], the error at pass 6),
// where LLVM's meaning ends the run there. Built at -O0 with mem2reg, so
// that the array stays in memory and the loop's other values do not.
// Natively (n = 8), the OOB run reaches the error (the read does not
// crash) and the UNINIT run does not; the NULLP run crashes at the store.
// RUN: for c in UNINIT OOB; do \
// RUN:   clang-19 -O0 -w -DNATIVE -D$c %s -o %t.$c.exe && \
// RUN:   { %t.$c.exe > /dev/null 2>&1; echo "$c native: status $?"; }; \
// RUN: done | FileCheck --match-full-lines --check-prefix=NATIVE %s
// NATIVE:UNINIT native: status 0
// NATIVE-NEXT:OOB native: status 134
// RUN: for c in UNINIT NULLP OOB; do \
// RUN:   for q in "--svcomp" "--svcomp --uninit undef" "--entry main --warn-on reach_error"; do \
// RUN:     echo "$c $q: $(%horn -fno-inline -D$c -O0 -Xclang -disable-O0-optnone --opt=mem2reg --quelmar $q 2>/dev/null | head -1)"; \
// RUN:   done; \
// RUN: done | FileCheck --match-full-lines %s
// CHECK:UNINIT --svcomp: z3 horn: safe
// CHECK-NEXT:UNINIT --svcomp --uninit undef: z3 horn: unsafe
// CHECK-NEXT:UNINIT --entry main --warn-on reach_error: z3 horn: unsafe
// CHECK-NEXT:NULLP --svcomp: z3 horn: unsafe
// CHECK-NEXT:NULLP --svcomp --uninit undef: z3 horn: unsafe
// CHECK-NEXT:NULLP --entry main --warn-on reach_error: z3 horn: safe
// CHECK-NEXT:OOB --svcomp: z3 horn: unsafe
// CHECK-NEXT:OOB --svcomp --uninit undef: z3 horn: unsafe
// CHECK-NEXT:OOB --entry main --warn-on reach_error: z3 horn: safe
extern void __assert_fail(const char *, const char *, unsigned int,
                          const char *) __attribute__((__nothrow__, __leaf__))
__attribute__((__noreturn__));
void reach_error() { __assert_fail("0", "horn.c", 3, "reach_error"); }
#ifdef NATIVE
int __VERIFIER_nondet_int(void) { return 8; }
#else
extern int __VERIFIER_nondet_int(void);
#endif
int main() {
  int a[4];
  int n = __VERIFIER_nondet_int();
  for (int i = 0; i < n; i++) {
#if defined(NULLP)
    int *q = i == 2 ? 0 : &a[0];
    *q = 1;
    if (i == 2)
      reach_error();
#elif defined(OOB)
    a[i & 3] = i;
    int v = a[i & 7];
    if (i == 6 && v != 12345)
      reach_error();
#else
    if (a[i & 3] != a[i & 3])
      reach_error();
#endif
  }
  return 0;
}
