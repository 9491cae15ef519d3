sat
(
(define-fun a@0@x () (_ BitVec 32) #b11111111010000000000000000000000)
(define-fun a@0@c () Bool true)
(define-fun m@0@0 () (Array (_ BitVec 64) (_ BitVec 8)) (store ((as const (Array (_ BitVec 64) (_ BitVec 8))) #b00000000) #b0000000000000000000000000000000000000000000000000000000000000001 #b11111111))
(define-fun a@0@f () (_ FloatingPoint 8 24) (fp #b0 #b10000000 #b00001001010101011100000))
(define-fun a@0@r () RoundingMode roundTowardPositive)
(define-fun a@0@d () (_ FloatingPoint 15 64) (fp #b0 #b011111000000000 #b110101010101010101010100000000000000000000000000000011111111111))
(define-fun m@0@2 () (Array (_ BitVec 8) (_ FloatingPoint 11 53)) ((as const (Array (_ BitVec 8) (_ FloatingPoint 11 53))) (fp #b0 #b00000000000 #b0000000000000000000000000000000000000000000000000000)))
)
