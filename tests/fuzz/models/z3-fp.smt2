sat
(
  (define-fun a@0@x () (_ BitVec 32)
    #x10000000)
  (define-fun a@0@d () (_ FloatingPoint 15 64)
    (fp #b0 #b000000000000000 #b000000000000000000000000000001000000000000000000000000000000000))
  (define-fun m@0@2 () (Array (_ BitVec 8) Float64)
    (store (store ((as const (Array (_ BitVec 8) Float64)) (_ +oo 11 53))
              #x03
              (fp #b0 #b10000011011 #x0000000000000))
       #x02
       (_ -zero 11 53)))
  (define-fun a@0@f () Float32
    (_ NaN 8 24))
  (define-fun a@0@r () RoundingMode
    roundTowardNegative)
  (define-fun a@0@c () Bool
    false)
)
