((a@0@x #x00000007)
 (a@0@c true)
 (m@0@0 ((as const (Array (_ BitVec 64) (_ BitVec 8))) #x01)))
