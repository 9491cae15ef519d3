//===- Arithmetic.cpp - Integer and float operators -----------------------===//
//
// The binary and unary operators: their values, the undefined behaviour
// of division, the warns of overflow, and the poison their flags add.
// The rule of an operation is also the one of every kind that has no
// rule of its own: its poison is that of its operands and its flags,
// where the encoding or LLVM knows it, and free otherwise.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Operator.h"

using namespace llvm;

namespace quelmar {

namespace {

/// Instructions whose integer results the encoding defines exactly, with
/// the poison their flags add; any other instruction's result is free.
bool isModelled(const Instruction &I) {
  if (!I.getType()->isIntOrPtrTy())
    return false;
  switch (I.getOpcode()) {
  case Instruction::Trunc:
  case Instruction::ZExt:
  case Instruction::SExt:
  case Instruction::PtrToInt:
  case Instruction::IntToPtr:
  case Instruction::AddrSpaceCast:
  case Instruction::BitCast:
  case Instruction::ICmp:
    return I.getOperand(0)->getType()->isIntOrPtrTy();
  default:
    return isa<BinaryOperator>(I);
  }
}

} // namespace

std::vector<std::string> SMT2Function::flagConditions(Instruction &I) {
  std::vector<std::string> C;
  if (!hasSort(I.getType()) || !hasSort(I.getOperand(0)->getType()))
    return C;
  unsigned Op = I.getOpcode();
  auto *Bin = dyn_cast<BinaryOperator>(&I);
  switch (Op) {
  case Instruction::Add:
  case Instruction::Sub:
  case Instruction::Mul:
    for (bool Signed : {true, false})
      if (Signed ? I.hasNoSignedWrap() : I.hasNoUnsignedWrap())
        C.push_back(wraps(intOp(Op), Signed, bvOperand(I.getOperand(0)),
                          bvOperand(I.getOperand(1)), widthOf(I.getType())));
    return C;
  case Instruction::Shl:
  case Instruction::LShr:
  case Instruction::AShr: {
    std::string X = bvOperand(I.getOperand(0)), S = bvOperand(I.getOperand(1));
    unsigned N = widthOf(I.getType());
    C.push_back(app("bvuge", S, bvLiteral(N, N)));
    // Shifting back must give the operand again.
    auto Back = [&](const char *There, const char *Again) {
      C.push_back(app("distinct", app(Again, app(There, X, S), S), X));
    };
    if (Op == Instruction::Shl) {
      if (I.hasNoUnsignedWrap())
        Back("bvshl", "bvlshr");
      if (I.hasNoSignedWrap())
        Back("bvshl", "bvashr");
    } else if (I.isExact()) {
      Back(Op == Instruction::LShr ? "bvlshr" : "bvashr", "bvshl");
    }
    return C;
  }
  case Instruction::UDiv:
  case Instruction::SDiv:
    if (I.isExact()) {
      unsigned N = widthOf(I.getType());
      C.push_back(
          app("distinct",
              app(Op == Instruction::UDiv ? "bvurem" : "bvsrem",
                  bvOperand(I.getOperand(0)), bvOperand(I.getOperand(1))),
              bvLiteral(0, N)));
    }
    return C;
  case Instruction::Or:
    if (Bin && cast<PossiblyDisjointInst>(Bin)->isDisjoint()) {
      unsigned N = widthOf(I.getType());
      C.push_back(app(
          "distinct",
          app("bvand", bvOperand(I.getOperand(0)), bvOperand(I.getOperand(1))),
          bvLiteral(0, N)));
    }
    return C;
  case Instruction::ZExt:
    if (I.hasNonNeg()) {
      unsigned N = widthOf(I.getOperand(0)->getType());
      C.push_back(bvToBool(extract(N - 1, N - 1, bvOperand(I.getOperand(0)))));
    }
    return C;
  case Instruction::Trunc: {
    // The truncation must keep the value, read unsigned (nuw) or signed
    // (nsw).
    Value *X = I.getOperand(0);
    unsigned From = widthOf(X->getType()), To = widthOf(I.getType());
    std::string V = bvOperand(X), T = extract(To - 1, 0, V);
    if (I.hasNoUnsignedWrap())
      C.push_back(app("distinct", extend("zero_extend", From - To, T), V));
    if (I.hasNoSignedWrap())
      C.push_back(app("distinct", extend("sign_extend", From - To, T), V));
    return C;
  }
  default:
    return C;
  }
}

std::string SMT2Function::operationPoison(Instruction &I) {
  SmallVector<Value *, 4> Ops(I.op_begin(), I.op_end());
  if (isModelled(I) && hasSort(I.getType()))
    return propagate(Ops, flagConditions(I));
  // Not modelled: exact where LLVM knows that the result is poison just
  // when an operand is, free otherwise (fast-math flags are added above).
  bool Propagates =
      !canCreatePoison(cast<Operator>(&I), !isa<FPMathOperator>(I));
  for (Use &U : I.operands())
    Propagates &= propagatesPoison(U);
  if (Propagates)
    return propagate(Ops);
  return isGuaranteedNotToBeUndefOrPoison(&I) ? "false" : freePoison(&I);
}

void SMT2Function::visitBinaryOperator(BinaryOperator &I) {
  if (encodeFloat(I))
    return;
  const char *Op = intOp(I.getOpcode());
  if (!hasSort(I.getType()) || !Op || !I.getType()->isIntegerTy())
    return visitInstruction(I); // ppc_fp128, vectors
  Value *A = I.getOperand(0), *B = I.getOperand(1);
  switch (I.getOpcode()) {
  case Instruction::UDiv:
  case Instruction::URem:
  case Instruction::SDiv:
  case Instruction::SRem: {
    // Division by zero, and signed division of the minimum by -1, are
    // undefined; so is either where the operands may be poison.
    unsigned N = widthOf(I.getType());
    std::string Y = bvOperand(B);
    std::vector<std::string> U = {poison(B), app("=", Y, bvLiteral(0, N))};
    if (I.getOpcode() == Instruction::SDiv ||
        I.getOpcode() == Instruction::SRem) {
      std::string Min =
          app("=", bvOperand(A), bvLiteral(APInt::getSignedMinValue(N)));
      Term PA = Term::boolean(poison(A));
      U.push_back(app("and", app("=", Y, bvLiteral(APInt::getAllOnes(N))),
                      Term::either(PA, Term::boolean(Min)).text()));
    }
    if (isFalse(U[0]))
      U.erase(U.begin());
    endRunIf(disjunction(U), I, "division by zero or overflow");
    break;
  }
  case Instruction::Add:
  case Instruction::Sub:
  case Instruction::Mul:
  case Instruction::Shl:
    if (Checks.CheckOverflow &&
        (I.hasNoSignedWrap() || I.hasNoUnsignedWrap())) {
      std::vector<std::string> C = flagConditions(I);
      if (I.getOpcode() == Instruction::Shl)
        C.erase(C.begin()); // the shift amount is not an overflow
      checkWarn("ovf_", Warns.NumOverflow++, disjunction(C), I,
                "arithmetic overflow");
    }
    break;
  default:
    break;
  }
  if (!isBool(I.getType()))
    return define(I, app(Op, operand(A), operand(B)));
  switch (I.getOpcode()) {
  case Instruction::And:
    return define(I, app("and", operand(A), operand(B)));
  case Instruction::Or:
    return define(I, app("or", operand(A), operand(B)));
  case Instruction::Xor:
    return define(I, app("xor", operand(A), operand(B)));
  default:
    return define(I, bvToBool(app(Op, bvOperand(A), bvOperand(B))));
  }
}

void SMT2Function::visitUnaryOperator(UnaryOperator &I) {
  // fneg flips the sign bit; the double-double format has no single one.
  Type *T = I.getType();
  if (I.getOpcode() != Instruction::FNeg || !hasSort(T) || T->isPPC_FP128Ty())
    return visitInstruction(I);
  define(I, app("bvxor", operand(I.getOperand(0)),
                bvLiteral(APInt::getSignMask(widthOf(T)))));
}

} // namespace quelmar
