; Phi nodes: a fresh Int symbol chosen by the first incoming block, in
; operand order, whose predicate holds; and at least one of them holds.
; RUN: quelmar %s -o - | FileCheck --match-full-lines --strict-whitespace %s

define i32 @example(i32 %a, i1 %c, i1 %d) {
entry:
  %x0 = add i32 %a, 1
  %x1 = add i32 %a, 2
  %x2 = add i32 %a, 3
  br i1 %c, label %bb2, label %bb
bb:
  %x3 = add i32 %a, 4
  call void @g1()
  br i1 %d, label %bb2, label %bb1
bb1:
  %x4 = add i32 %a, 5
  %x5 = add i32 %a, 6
  %x6 = add i32 %a, 7
  call void @g2()
  br label %bb2
bb2:
  %r = phi i32 [ %a, %entry ], [ %x3, %bb ], [ 5, %bb1 ]
  call void @g3()
  ret i32 %r
}
; CHECK::extrafuns ((x_7 Int))
; CHECK-LABEL::formula
; CHECK:(= bb2 (or  ((and entry c)) ((and bb d)) (bb1)))
; CHECK-NEXT:(or (not bb2)
; CHECK-NEXT:(and
; CHECK-NEXT:(or entry bb bb1)
; CHECK-NEXT:(= x_7 (ite entry a (ite bb x_3 5)))

; Two pairs, an i1 phi declared Int, and the value of a later block.
define i1 @two(i1 %c, i32 %a) {
entry:
  call void @g1()
  br i1 %c, label %left, label %join
left:
  %l = icmp eq i32 %a, 0
  call void @g2()
  br label %join
join:
  %p = phi i1 [ true, %entry ], [ %l, %left ]
  call void @g3()
  ret i1 %p
}
; CHECK:(= join (or  ((and entry (not c))) (left)))
; CHECK-NEXT:(or (not join)
; CHECK-NEXT:(and
; CHECK-NEXT:(or entry left)
; CHECK-NEXT:(= x_9 (ite entry 1 x_8))

declare void @g1()
declare void @g2()
declare void @g3()
