; Comparisons: a fresh predicate equal to the comparison of the operands,
; in operand order; signed and unsigned, ordered and unordered alike.
; RUN: quelmar %s -o - | FileCheck --match-full-lines --strict-whitespace %s

; CHECK::extrafuns ((a Int))
; CHECK-NEXT::extrafuns ((b Int))
; CHECK-EMPTY:
; CHECK-NEXT::extrapreds ((x_0))
; CHECK-EMPTY:
define i1 @example(i32 %a, i32 %b) {
entry:
  %c = icmp ult i32 %a, %b
  ret i1 %c
}

define void @predicates(i32 %a, i32 %b, double %d, double %e) {
entry:
  %ieq = icmp eq i32 %a, %b
  %ine = icmp ne i32 %a, %b
  %iugt = icmp ugt i32 %a, %b
  %iuge = icmp uge i32 %a, %b
  %iult = icmp ult i32 %a, %b
  %iule = icmp ule i32 %a, %b
  %isgt = icmp sgt i32 %a, %b
  %isge = icmp sge i32 %a, %b
  %islt = icmp slt i32 %a, %b
  %isle = icmp sle i32 %a, %b
  %ffalse = fcmp false double %d, %e
  %foeq = fcmp oeq double %d, %e
  %fogt = fcmp ogt double %d, %e
  %foge = fcmp oge double %d, %e
  %folt = fcmp olt double %d, %e
  %fole = fcmp ole double %d, %e
  %fone = fcmp one double %d, %e
  %ford = fcmp ord double %d, %e
  %funo = fcmp uno double %d, %e
  %fueq = fcmp ueq double %d, %e
  %fugt = fcmp ugt double %d, %e
  %fuge = fcmp uge double %d, %e
  %fult = fcmp ult double %d, %e
  %fule = fcmp ule double %d, %e
  %fune = fcmp une double %d, %e
  %ftrue = fcmp true double %d, %e
  %consts = icmp sgt i32 -1, 7
  %bools = icmp eq i1 %ieq, %ine
  ret void
}

; CHECK-LABEL::formula
; CHECK:(= x_0 (< a b))
; CHECK-NEXT:))
; CHECK:(and
; CHECK-NEXT:(= x_1 (= a b))
; CHECK-NEXT:(= x_2 (distinct a b))
; CHECK-NEXT:(= x_3 (> a b))
; CHECK-NEXT:(= x_4 (>= a b))
; CHECK-NEXT:(= x_5 (< a b))
; CHECK-NEXT:(= x_6 (<= a b))
; CHECK-NEXT:(= x_7 (> a b))
; CHECK-NEXT:(= x_8 (>= a b))
; CHECK-NEXT:(= x_9 (< a b))
; CHECK-NEXT:(= x_10 (<= a b))
; CHECK-NEXT:(= x_11 false)
; CHECK-NEXT:(= x_12 (= d e))
; CHECK-NEXT:(= x_13 (> d e))
; CHECK-NEXT:(= x_14 (>= d e))
; CHECK-NEXT:(= x_15 (< d e))
; CHECK-NEXT:(= x_16 (<= d e))
; CHECK-NEXT:(= x_17 (distinct d e))
; CHECK-NEXT:(= x_18 true)
; CHECK-NEXT:(= x_19 false)
; CHECK-NEXT:(= x_20 (= d e))
; CHECK-NEXT:(= x_21 (> d e))
; CHECK-NEXT:(= x_22 (>= d e))
; CHECK-NEXT:(= x_23 (< d e))
; CHECK-NEXT:(= x_24 (<= d e))
; CHECK-NEXT:(= x_25 (distinct d e))
; CHECK-NEXT:(= x_26 true)
; CHECK-NEXT:(= x_27 (> 4294967295 7))
; CHECK-NEXT:(= x_28 (= x_1 x_2))
; CHECK-NEXT:))
