; Binary operators: a fresh "x_" symbol, Int for arithmetic, a predicate for
; and/or/xor, and one equation in the block's section. Shifts do nothing.
; RUN: quelmar %s -o - | FileCheck --match-full-lines --strict-whitespace %s

; CHECK::extrafuns ((a Int))
; CHECK-NEXT::extrafuns ((b Int))
; CHECK-EMPTY:
; CHECK-NEXT::extrafuns ((x_0 Int))
; CHECK-NEXT::extrapreds ((x_1))
; CHECK-NEXT::extrafuns ((x_2 Int))
; CHECK-EMPTY:
define i32 @example(i32 %a, i32 %b) {
entry:
  %s = add i32 %a, %b
  %t = xor i32 %s, -1
  %u = shl i32 %t, 2
  %v = sub i32 %u, %a
  ret i32 %v
}

; Every opcode of the family, with its sort; fneg is the subtraction from
; -0.0 it stands for.
; CHECK::extrafuns ((d Int))
; CHECK-NEXT::extrafuns ((e Int))
; CHECK-NEXT::extrafuns ((p Int))
; CHECK-NEXT::extrafuns ((q Int))
; CHECK-EMPTY:
; CHECK-NEXT::extrafuns ((x_3 Int))
; CHECK-NEXT::extrafuns ((x_4 Int))
; CHECK-NEXT::extrafuns ((x_5 Int))
; CHECK-NEXT::extrafuns ((x_6 Int))
; CHECK-NEXT::extrafuns ((x_7 Int))
; CHECK-NEXT::extrafuns ((x_8 Int))
; CHECK-NEXT::extrafuns ((x_9 Int))
; CHECK-NEXT::extrafuns ((x_10 Int))
; CHECK-NEXT::extrafuns ((x_11 Int))
; CHECK-NEXT::extrafuns ((x_12 Int))
; CHECK-NEXT::extrafuns ((x_13 Int))
; CHECK-NEXT::extrafuns ((x_14 Int))
; CHECK-NEXT::extrapreds ((x_15))
; CHECK-NEXT::extrapreds ((x_16))
; CHECK-NEXT::extrapreds ((x_17))
; CHECK-NEXT::extrafuns ((x_18 Int))
; CHECK-NEXT::extrafuns ((x_19 Int))
; CHECK-NEXT::extrafuns ((x_20 Int))
; CHECK-EMPTY:
define void @family(i32 %a, i32 %b, double %d, double %e, i1 %p, i1 %q) {
entry:
  %add = add i32 %a, %b
  %fadd = fadd double %d, %e
  %sub = sub i32 %a, %b
  %fsub = fsub double %d, %e
  %mul = mul i32 %a, %b
  %fmul = fmul double %d, %e
  %udiv = udiv i32 %a, %b
  %sdiv = sdiv i32 %a, %b
  %fdiv = fdiv double %d, %e
  %urem = urem i32 %a, %b
  %srem = srem i32 %a, %b
  %frem = frem double %d, %e
  %and = and i32 %a, 255
  %or = or i32 %a, %b
  %xor = xor i1 %p, %q
  %neg = fneg double %d
  %bool = add i1 %p, %q
  %one = fadd double %d, 1.0
  ret void
}

; An operand defined in a block further down the block list still has its
; symbol; numbering goes on across functions.
define void @later(i32 %a, i1 %c, i1 %k) {
entry:
  br i1 %c, label %def, label %exit
use:
  %odd = and i32 %later, %a
  call void @g()
  br label %exit
def:
  %later = mul i32 %a, %a
  br i1 %k, label %use, label %exit
exit:
  ret void
}

; CHECK-LABEL::formula
; CHECK:(= x_0 (+ a b))
; CHECK-NEXT:(= x_1 (xor x_0 4294967295))
; CHECK-NEXT:(= x_2 (- undef_Instruction a))
; CHECK-NEXT:))
; CHECK:(= x_3 (+ a b))
; CHECK-NEXT:(= x_4 (+ d e))
; CHECK-NEXT:(= x_5 (- a b))
; CHECK-NEXT:(= x_6 (- d e))
; CHECK-NEXT:(= x_7 (* a b))
; CHECK-NEXT:(= x_8 (* d e))
; CHECK-NEXT:(= x_9 (/ a b))
; CHECK-NEXT:(= x_10 (/ a b))
; CHECK-NEXT:(= x_11 (/ d e))
; CHECK-NEXT:(= x_12 (% a b))
; CHECK-NEXT:(= x_13 (% a b))
; CHECK-NEXT:(= x_14 (% d e))
; CHECK-NEXT:(= x_15 (and a 255))
; CHECK-NEXT:(= x_16 (or a b))
; CHECK-NEXT:(= x_17 (xor p q))
; CHECK-NEXT:(= x_18 (- undef_Constant d))
; CHECK-NEXT:(= x_19 (+ p q))
; CHECK-NEXT:(= x_20 (+ d undef_Constant))
; CHECK-NEXT:))
; CHECK:(= use (or  ((and def k))))
; CHECK-NEXT:(or (not use)
; CHECK-NEXT:(and
; CHECK-NEXT:(= x_21 (and x_22 a))
; CHECK:(= x_22 (* a a))

declare void @g()
