; At --opt O0 a local becomes a value only where every access of it is
; valid: each function below has one local, promoted (its loads and stores
; gone) or kept in memory for the reason its name gives, where the script
; checks its accesses as before. Without --opt, nothing is promoted.
; RUN: quelmar --smt2 --opt O0 --unwind 2 %s -o %t.smt2 --prepared %t.ll
; RUN: FileCheck %s < %t.ll
; RUN: quelmar --smt2 --unwind 2 %s -o %t.as-given.smt2 --prepared %t.as-given.ll
; RUN: FileCheck --check-prefix=GIVEN %s < %t.as-given.ll
; GIVEN-LABEL: define i32 @written(
; GIVEN-NEXT: %x = alloca i32
; GIVEN-LABEL: define i32 @restarted(
; GIVEN: %x = alloca i32
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-i128:128-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @verif_warn()
declare i32 @input()
declare void @use(ptr)

; CHECK-LABEL: define i32 @written(
; CHECK-NOT: alloca
; CHECK: ret i32 %v
define i32 @written(i32 %v) {
  %x = alloca i32, align 4
  store i32 %v, ptr %x, align 4
  %r = load i32, ptr %x, align 4
  ret i32 %r
}

; Written again after each start of its lifetime, in a loop.
; CHECK-LABEL: define i32 @restarted(
; CHECK-NOT: alloca
; CHECK: ret
define i32 @restarted(i32 %v) {
entry:
  %x = alloca i32, align 4
  br label %loop
loop:
  %i = phi i32 [ 0, %entry ], [ %j, %loop ]
  call void @llvm.lifetime.start.p0(i64 4, ptr %x)
  store i32 %i, ptr %x, align 4
  %r = load i32, ptr %x, align 4
  call void @llvm.lifetime.end.p0(i64 4, ptr %x)
  %j = add i32 %r, 1
  %c = icmp ult i32 %j, %v
  br i1 %c, label %loop, label %done
done:
  ret i32 %j
}

; Read where no store came before on one path.
; CHECK-LABEL: define i32 @unwritten(
; CHECK: %keep = alloca i32
define i32 @unwritten(i1 %c, i32 %v) {
entry:
  %keep = alloca i32, align 4
  br i1 %c, label %set, label %join
set:
  store i32 %v, ptr %keep, align 4
  br label %join
join:
  %r = load i32, ptr %keep, align 4
  ret i32 %r
}

; Read after its lifetime started again, before a store.
; CHECK-LABEL: define i32 @restarted_unwritten(
; CHECK: %keep = alloca i32
define i32 @restarted_unwritten(i32 %v) {
  %keep = alloca i32, align 4
  store i32 %v, ptr %keep, align 4
  call void @llvm.lifetime.start.p0(i64 4, ptr %keep)
  %r = load i32, ptr %keep, align 4
  ret i32 %r
}

; Read after its lifetime ended.
; CHECK-LABEL: define i32 @read_dead(
; CHECK: %keep = alloca i32
define i32 @read_dead(i32 %v) {
  %keep = alloca i32, align 4
  call void @llvm.lifetime.start.p0(i64 4, ptr %keep)
  store i32 %v, ptr %keep, align 4
  call void @llvm.lifetime.end.p0(i64 4, ptr %keep)
  %r = load i32, ptr %keep, align 4
  ret i32 %r
}

; Written after its lifetime ended, on one path.
; CHECK-LABEL: define i32 @written_dead(
; CHECK: %keep = alloca i32
define i32 @written_dead(i1 %c, i32 %v) {
entry:
  %keep = alloca i32, align 4
  call void @llvm.lifetime.start.p0(i64 4, ptr %keep)
  br i1 %c, label %dead, label %join
dead:
  call void @llvm.lifetime.end.p0(i64 4, ptr %keep)
  br label %join
join:
  store i32 %v, ptr %keep, align 4
  %r = load i32, ptr %keep, align 4
  ret i32 %r
}

; An access more aligned than the local: misaligned where it is placed so.
; CHECK-LABEL: define i32 @overaligned(
; CHECK: %keep = alloca i32
define i32 @overaligned(i32 %v) {
  %keep = alloca i32, align 4
  store i32 %v, ptr %keep, align 4
  %r = load i32, ptr %keep, align 8
  ret i32 %r
}

; undef stored: a value of each read's own in memory too.
; CHECK-LABEL: define i32 @undef_stored(
; CHECK: %keep = alloca i32
define i32 @undef_stored() {
  %keep = alloca i32, align 4
  store i32 undef, ptr %keep, align 4
  %r = load i32, ptr %keep, align 4
  ret i32 %r
}

; CHECK-LABEL: define i32 @volatile_read(
; CHECK: %keep = alloca i32
define i32 @volatile_read(i32 %v) {
  %keep = alloca i32, align 4
  store i32 %v, ptr %keep, align 4
  %r = load volatile i32, ptr %keep, align 4
  ret i32 %r
}

; Its address escapes into a call.
; CHECK-LABEL: define i32 @escapes(
; CHECK: %keep = alloca i32
define i32 @escapes(i32 %v) {
  %keep = alloca i32, align 4
  store i32 %v, ptr %keep, align 4
  call void @use(ptr %keep)
  %r = load i32, ptr %keep, align 4
  ret i32 %r
}

; Read as another type.
; CHECK-LABEL: define i16 @other_type(
; CHECK: %keep = alloca i32
define i16 @other_type(i32 %v) {
  %keep = alloca i32, align 4
  store i32 %v, ptr %keep, align 4
  %r = load i16, ptr %keep, align 4
  ret i16 %r
}

; An aggregate, whose constants may hold undef in a part.
; CHECK-LABEL: define i32 @aggregate(
; CHECK: %keep = alloca { i32, i32 }
define i32 @aggregate(i32 %v) {
  %keep = alloca { i32, i32 }, align 4
  %s = insertvalue { i32, i32 } undef, i32 %v, 0
  store { i32, i32 } %s, ptr %keep, align 4
  %l = load { i32, i32 }, ptr %keep, align 4
  %r = extractvalue { i32, i32 } %l, 0
  ret i32 %r
}

; The module as given keeps its locals.
define void @as_given() {
  %x = alloca i32, align 4
  store i32 1, ptr %x, align 4
  %r = load i32, ptr %x, align 4
  %c = icmp eq i32 %r, 1
  br i1 %c, label %w, label %e
w:
  call void @verif_warn()
  ret void
e:
  ret void
}

declare void @llvm.lifetime.start.p0(i64, ptr)
declare void @llvm.lifetime.end.p0(i64, ptr)
