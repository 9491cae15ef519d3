sat
(
(define-fun a@0@x () (_ BitVec 32) #b00000000000000000000000000000101)
(define-fun a@0@c () Bool false)
(define-fun m@0@0 () (Array (_ BitVec 64) (_ BitVec 8)) (store ((as const (Array (_ BitVec 64) (_ BitVec 8))) #x00) #x0000000000000001 #xff))
)
