//===- Compare.cpp - Integer and float comparisons ------------------------===//
//
// icmp as the bit-vector predicates; fcmp as the FloatingPoint ones
// (SMT2Float.cpp), or its constant predicates. Their poison is that of an
// operation (Arithmetic.cpp).
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

void SMT2Function::visitICmpInst(ICmpInst &I) {
  if (!hasSort(I.getType()))
    return visitInstruction(I); // a vector comparison
  const char *Op = icmpOp(I.getPredicate());
  Value *A = I.getOperand(0), *B = I.getOperand(1);
  if (isBool(A->getType()) && !I.isEquality())
    return define(I, app(Op, bvOperand(A), bvOperand(B)));
  define(I, app(Op, operand(A), operand(B)));
}

void SMT2Function::visitFCmpInst(FCmpInst &I) {
  if (!hasSort(I.getType()))
    return visitInstruction(I);
  if (encodeFloat(I))
    return;
  if (I.getPredicate() == CmpInst::FCMP_FALSE)
    return define(I, "false");
  if (I.getPredicate() == CmpInst::FCMP_TRUE)
    return define(I, "true");
  leaveFree(I);
}

} // namespace quelmar
