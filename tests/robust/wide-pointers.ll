; A data layout whose pointers are wider than 128 bits: the bound that keeps
; an object below the top of the address space is computed at the
; pointers' width (this crashed on an alloca).
; RUN: quelmar %s --smt2 --entry f -o %t.smt2
; RUN: FileCheck %s < %t.smt2
; CHECK: (declare-fun {{.*}} () (_ BitVec 256))
; CHECK: (check-sat)
target datalayout = "e-p:256:256"

define void @f() {
entry:
  %a = alloca i32
  store i32 1, ptr %a
  ret void
}
