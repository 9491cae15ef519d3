; Select: a fresh Int symbol equal to an if-then-else over the operands.
; RUN: quelmar %s -o - | FileCheck --match-full-lines --strict-whitespace %s

; CHECK::extrapreds ((x_0))
; CHECK-NEXT::extrafuns ((x_1 Int))
; CHECK-EMPTY:
define i32 @example(i32 %a, i32 %b) {
entry:
  %c = icmp slt i32 %a, %b
  %m = select i1 %c, i32 %a, i32 %b
  ret i32 %m
}

; CHECK::extrafuns ((x_2 Int))
; CHECK-NEXT::extrafuns ((x_3 Int))
; CHECK-NEXT::extrafuns ((x_4 Int))
; CHECK-NEXT::extrafuns ((x_5 Int))
; CHECK-NEXT::extrafuns ((x_6 Int))
; CHECK-EMPTY:
define void @cases(i1 %p, i1 %q, i32 %a, double %d, i8 %n) {
entry:
  %bools = select i1 %p, i1 %p, i1 %q
  %yes = select i1 true, i32 %a, i32 0
  %no = select i1 false, i32 %a, i32 -1
  %fp = select i1 %p, double %d, double 2.5
  %t = trunc i8 %n to i1
  %cast = select i1 %t, i32 %a, i32 %a
  ret void
}

; CHECK-LABEL::formula
; CHECK:(= x_0 (< a b))
; CHECK-NEXT:(= x_1 (ite x_0 a b))
; CHECK:(= x_2 (ite p p q))
; CHECK-NEXT:(= x_3 (ite 1 a 0))
; CHECK-NEXT:(= x_4 (ite 0 a 4294967295))
; CHECK-NEXT:(= x_5 (ite p d undef_Constant))
; CHECK-NEXT:(= x_6 (ite undef_Instruction a a))
; CHECK-NEXT:))
