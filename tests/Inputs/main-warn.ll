; One function whose only block calls verif_warn, then returns.
define i32 @main() {
entry:
  call void (...) @verif_warn()
  ret i32 0
}

declare void @verif_warn(...)
