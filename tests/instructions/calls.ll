; Calls: markers become predicates forced true in their block; other calls
; with a result get a free "ret_" symbol; void calls leave no trace.
; RUN: quelmar %s -o - | FileCheck --match-full-lines --strict-whitespace %s

; CHECK::extrapreds ((entry))
; CHECK-EMPTY:
; CHECK-EMPTY:
; CHECK-NEXT::extrafuns ((ret_0 Int))
; CHECK-EMPTY:
; CHECK-NEXT::extrapreds ((warn_0))
define void @example() {
entry:
  %r = call i32 @int()
  call void (...) @verif_warn()
  ret void
}

; Results of every type are Int; void calls, intrinsics included, take no
; number; a call through a pointer is never a marker.
; CHECK::extrafuns ((fp Int))
; CHECK-EMPTY:
; CHECK-NEXT::extrafuns ((ret_1 Int))
; CHECK-NEXT::extrafuns ((ret_2 Int))
; CHECK-NEXT::extrafuns ((ret_3 Int))
; CHECK-NEXT::extrafuns ((ret_4 Int))
; CHECK-NEXT::extrafuns ((x_5 Int))
; CHECK-NEXT::extrafuns ((ret_6 Int))
; CHECK-EMPTY:
; CHECK-NEXT::extrapreds ((stop_0))
; CHECK-NEXT::extrapreds ((warn_0))
; CHECK-NEXT::extrapreds ((fail_0))
define i32 @results(ptr %fp) {
entry:
  %p = call ptr @ptr()
  %d = call double @double()
  %b = call i1 @bool()
  call void @void()
  call void @llvm.donothing()
  %i = call i32 @int()
  call void %fp()
  %s = add i32 %i, 1
  %v = call i32 %fp()
  call void (...) @verif_stop()
  call void (i32, ...) @verif_fail(i32 7)
  ret i32 %v
}

; The stop calls of the module are numbered in walk order across functions;
; a marker call with arguments is a marker.
; CHECK::extrapreds ((stop_0))
; CHECK-NEXT::extrapreds ((stop_1))
; CHECK-NEXT::extrapreds ((warn_0))
; CHECK-NEXT::extrapreds ((fail_0))
define void @second(i32 %x) {
entry:
  call void (i32, ...) @verif_stop(i32 %x)
  ret void
}

; CHECK-LABEL::formula
; CHECK:(or (not entry)
; CHECK-NEXT:(and
; CHECK-NEXT:(= ret_0 ret_0)
; CHECK-NEXT:(= warn_0 true)
; CHECK-NEXT:))
; CHECK-EMPTY:
; CHECK-NEXT:(= entry (or  (true) (true) (true)))
; CHECK-NEXT:(or (not entry)
; CHECK-NEXT:(and
; CHECK-NEXT:(= ret_1 ret_1)
; CHECK-NEXT:(= ret_2 ret_2)
; CHECK-NEXT:(= ret_3 ret_3)
; CHECK-NEXT:(= ret_4 ret_4)
; CHECK-NEXT:(= x_5 (+ ret_4 1))
; CHECK-NEXT:(= ret_6 ret_6)
; CHECK-NEXT:(= stop_0 true)
; CHECK-NEXT:(= fail_0 true)
; CHECK-NEXT:))
; CHECK:(= stop_1 true)
; A fail marker takes no part in the goal.
; CHECK:(or (and (not stop_0) (not stop_1) warn_0))))

declare i32 @int()
declare ptr @ptr()
declare double @double()
declare i1 @bool()
declare void @void()
declare void @llvm.donothing()
declare void @verif_warn(...)
declare void @verif_stop(...)
declare void @verif_fail(...)
