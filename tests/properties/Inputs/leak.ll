; main makes a block and returns without freeing it, calling reach_error
; where its argument is 7.
declare ptr @malloc(i64)
declare void @reach_error()

define i32 @main(i32 %n) {
entry:
  %p = call ptr @malloc(i64 4)
  store i32 %n, ptr %p
  %c = icmp eq i32 %n, 7
  br i1 %c, label %err, label %done
err:
  call void @reach_error()
  br label %done
done:
  ret i32 0
}
