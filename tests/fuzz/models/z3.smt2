sat
(model 
  (define-fun a@0@x () (_ BitVec 32)
    #x80000000)
  (define-fun a@0@c () Bool
    true)
  (define-fun m@0@0 () (Array (_ BitVec 64) (_ BitVec 8))
    (_ as-array k!0))
  (define-fun k!0 ((x!0 (_ BitVec 64))) (_ BitVec 8)
    (ite (= x!0 #x0000000000000001) #x2a
      #x00))
)
