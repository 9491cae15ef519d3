; Branches record the guards of their edges and constrain the successor;
; unreachable forces its block false.
; RUN: quelmar %s -o - | FileCheck --match-full-lines --strict-whitespace %s

; entry branches on x_1 to bb or bb1; bb does something, then goes to bb1.
define void @example(i32 %a) {
entry:
  %s = add i32 %a, 1
  %c = icmp eq i32 %s, 0
  br i1 %c, label %bb, label %bb1
bb:
  call void @g()
  br label %bb1
bb1:
  call void @g()
  ret void
}
; CHECK-LABEL::formula
; CHECK:(= x_1 (= x_0 0))
; CHECK-NEXT:(ite x_1 bb bb1)
; CHECK-NEXT:))
; CHECK-EMPTY:
; CHECK-NEXT:(= bb (or  ((and entry x_1))))
; CHECK-NEXT:(or (not bb)
; CHECK-NEXT:(and
; CHECK-NEXT:(bb1)))
; CHECK-EMPTY:
; CHECK-NEXT:(= bb1 (or  ((and entry (not x_1))) (bb)))

; unreachable after other instructions ends the block's section.
define void @dead() {
entry:
  call void (...) @verif_warn()
  unreachable
}
; CHECK:(= warn_0 true)
; CHECK-NEXT:(false)
; CHECK-NEXT:))

declare void @g()
declare void @verif_warn(...)
