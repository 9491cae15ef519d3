; The initial values of locals that the program reads before it writes
; them: quelmar's prepare stage stores into such a promotable local the
; result of a call __quelmar_uninit_<K>() (here written by hand), a call of
; a declaration without arguments. It is an input of the run, never undef
; or poison: a branch on it is no undefined behaviour (no ub_ warn is
; added for it), and the warn is reached where x is 7 and t.b is 9.
; RUN: quelmar --smt2 --check-ub %s -o %t.smt2
; RUN: %solve %t.smt2 | FileCheck --check-prefix=SAT %s
; RUN: not grep -q "on poison" %t.smt2
; SAT: verdict: sat
;
; --explain names each value where the run takes it; the harness defines
; the functions as it defines every function from outside (the program's
; C code never calls them), and compiles.
; RUN: z3 -model %t.smt2 > %t.model
; RUN: quelmar --smt2 --check-ub %s --explain %t.model --harness %t.harness.c -o - | FileCheck --check-prefix=TRACE %s
; RUN: clang-19 -c -Wall -Werror %t.harness.c -o %t.harness.o
; RUN: FileCheck --check-prefix=HARNESS --input-file=%t.harness.c %s
; TRACE-LABEL: run of 'f'
; TRACE:      __quelmar_uninit_i32() = 7 at function 'f', block 'entry' (the initial value of a local not written yet)
; TRACE-NEXT: __quelmar_uninit_struct.s() = {{.*}} (the initial value of a local not written yet)
; TRACE:      warn warn_0 reached
; TRACE:      note: the harness does not define '__quelmar_uninit_struct.s' (a name or a type C cannot write)
; HARNESS: int __quelmar_uninit_i32(void) {

declare i32 @__quelmar_uninit_i32() memory(inaccessiblemem: readwrite) nounwind willreturn
declare { i32, i32 } @__quelmar_uninit_struct.s() memory(inaccessiblemem: readwrite) nounwind willreturn
declare void @verif_warn(...)

define void @f() {
entry:
  %x = call i32 @__quelmar_uninit_i32()
  %t = call { i32, i32 } @__quelmar_uninit_struct.s()
  %b = extractvalue { i32, i32 } %t, 1
  %c = icmp eq i32 %x, 7
  br i1 %c, label %next, label %done
next:
  %d = icmp eq i32 %b, 9
  br i1 %d, label %bad, label %done
bad:
  call void (...) @verif_warn()
  br label %done
done:
  ret void
}
