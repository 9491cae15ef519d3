; Switch: one guard per case and one for the default, and a chain of "ite"
; that selects the successor.
; RUN: quelmar %s -o - | FileCheck --match-full-lines --strict-whitespace %s

define void @example(i32 %a) {
entry:
  %x0 = add i32 %a, 1
  %x1 = add i32 %x0, 1
  %x2 = add i32 %x1, 1
  switch i32 %x2, label %bb3 [ i32 1, label %bb1
                               i32 2, label %bb2 ]
bb1:
  call void @g1()
  ret void
bb2:
  call void @g2()
  ret void
bb3:
  call void @g3()
  ret void
}
; CHECK-LABEL::formula
; CHECK:(= x_2 (+ x_1 1))
; CHECK-NEXT:(ite (= x_2 1) bb1 (ite (= x_2 2) bb2 bb3))
; CHECK-NEXT:))
; CHECK:(= bb1 (or  ((and (= x_2 1) entry))))
; CHECK:(= bb2 (or  ((and (= x_2 2) entry))))
; CHECK:(= bb3 (or  ((and (distinct x_2 1) (distinct x_2 2) entry))))

; Negative case values are written as unsigned numbers everywhere.
define void @negative(i8 %n) {
entry:
  call void @g1()
  switch i8 %n, label %other [ i8 -1, label %minus
                               i8 -128, label %low ]
minus:
  call void @g2()
  ret void
low:
  call void @g3()
  ret void
other:
  call void @g1()
  ret void
}
; CHECK:(ite (= n 255) minus (ite (= n 128) low other))
; CHECK:(= minus (or  ((and (= n 255) entry))))
; CHECK:(= low (or  ((and (= n 128) entry))))
; CHECK:(= other (or  ((and (distinct n 255) (distinct n 128) entry))))

declare void @g1()
declare void @g2()
declare void @g3()
