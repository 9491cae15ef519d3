//===- Casts.cpp - Conversions --------------------------------------------===//
//
// trunc, zext, sext and the conversions of pointers as the bits they
// keep; a bit cast keeps the term, of a scalar or composite value, and
// a lane of its result is poison where a bit of it comes from a lane
// that is. Conversions to and from floats are SMT2Float.cpp's.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

std::string SMT2Function::integerResize(Value *V, Type *To) {
  unsigned From = widthOf(V->getType()), Width = widthOf(To);
  std::string X = bvOperand(V);
  if (Width < From)
    X = extract(Width - 1, 0, X);
  else
    X = extend("zero_extend", Width - From, X);
  return isBool(To) ? bvToBool(X) : X;
}

void SMT2Function::visitCastInst(CastInst &I) {
  Type *To = I.getType();
  Value *V = I.getOperand(0);
  Type *From = V->getType();
  if (!hasSort(To) || !hasSort(From))
    return visitCompositeCast(I);
  unsigned ToWidth = widthOf(To), FromWidth = widthOf(From);
  switch (I.getOpcode()) {
  case Instruction::Trunc:
    if (Checks.CheckOverflow && (I.hasNoSignedWrap() || I.hasNoUnsignedWrap()))
      checkWarn("ovf_", Warns.NumOverflow++, disjunction(flagConditions(I)), I,
                "truncation overflow");
    return define(I, integerResize(V, To));
  case Instruction::ZExt:
  case Instruction::PtrToInt:
  case Instruction::IntToPtr:
  case Instruction::AddrSpaceCast:
    return define(I, integerResize(V, To));
  case Instruction::SExt:
    if (isBool(From))
      return define(I, ite(operand(V), bvLiteral(APInt::getAllOnes(ToWidth)),
                           bvLiteral(0, ToWidth)));
    return define(I, extend("sign_extend", ToWidth - FromWidth, operand(V)));
  case Instruction::BitCast:
    // The same bits: floating-point values are their bit patterns.
    if (*sortOf(To) == *sortOf(From))
      return define(I, operand(V));
    return leaveFree(I);
  default:
    // Conversions to and from floating point.
    if (!encodeFloat(I))
      leaveFree(I); // ppc_fp128
    return;
  }
}

void SMT2Function::visitCompositeCast(CastInst &I) {
  // A bit cast keeps the bits: a vector's are laid out as the integer's.
  Value *V = I.getOperand(0);
  std::optional<std::string> To = termSort(I.getType());
  if (I.getOpcode() != Instruction::BitCast || !To || !termSort(V->getType()))
    return visitInstruction(I);
  std::string X = layoutOf(V->getType()) ? compositeOperand(V) : bvOperand(V);
  if (hasSort(I.getType())) {
    // A scalar: poison where any lane is.
    Poison[&I] = name(disjunction(leafPoison(V)));
    return define(I, isBool(I.getType()) ? bvToBool(X) : X);
  }
  define(I, X);
}

std::vector<std::string> SMT2Function::castLeafPoison(Instruction &I) {
  if (!isa<BitCastInst>(I))
    return freeLeafPoison(&I);
  const Layout &L = *layoutOf(I.getType());
  size_t N = L.Leaves.size();
  Value *Src = I.getOperand(0);
  if (!layoutOf(Src->getType()))
    return std::vector<std::string>(N, poison(Src));
  // A lane is poison where a bit of it comes from a lane that is.
  const Layout &S = *layoutOf(Src->getType());
  const std::vector<std::string> &SP = leafPoison(Src);
  std::vector<std::string> P;
  for (const Leaf &Part : L.Leaves) {
    std::vector<std::string> From;
    for (size_t K = 0; K < S.Leaves.size(); ++K)
      if (S.Leaves[K].Lo < Part.Lo + Part.Width &&
          Part.Lo < S.Leaves[K].Lo + S.Leaves[K].Width)
        From.push_back(SP[K]);
    P.push_back(disjunction(From));
  }
  return P;
}

} // namespace quelmar
