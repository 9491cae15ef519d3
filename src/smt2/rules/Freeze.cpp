//===- Freeze.cpp - freeze ------------------------------------------------===//
//
// The operand where it is not poison, an arbitrary value where it is;
// part by part for a composite value. A frozen value is never poison.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

void SMT2Function::visitFreezeInst(FreezeInst &I) {
  // The operand where it is not poison, an arbitrary value where it is.
  Value *V = I.getOperand(0);
  std::optional<std::string> Sort = sortOf(I.getType());
  if (!Sort)
    return layoutOf(I.getType()) ? visitCompositeFreeze(I)
                                 : visitInstruction(I);
  std::string P = poison(V);
  if (isFalse(P))
    return define(I, operand(V));
  if (isTrue(P)) {
    leaveArbitrary(I);
    return;
  }
  std::string X = operand(V);
  define(I, ite(P, declareFresh(*Sort), X));
}

void SMT2Function::visitCompositeFreeze(FreezeInst &I) {
  // Each part where it is not poison, an arbitrary value where it is.
  Value *V = I.getOperand(0);
  const Layout &L = *layoutOf(I.getType());
  std::vector<std::string> Terms = leafTerms(V);
  const std::vector<std::string> &P = leafPoison(V);
  for (size_t K = 0; K < Terms.size(); ++K)
    if (!isFalse(P[K]))
      Terms[K] =
          isTrue(P[K])
              ? declareFresh("(_ BitVec " + std::to_string(L.Leaves[K].Width) +
                             ")")
              : ite(P[K],
                    declareFresh("(_ BitVec " +
                                 std::to_string(L.Leaves[K].Width) + ")"),
                    Terms[K]);
  define(I, fromLeaves(L, Terms));
}

bool SMT2Function::definedAlways(const Instruction &) const { return true; }

} // namespace quelmar
