//===- Select.cpp - select ------------------------------------------------===//
//
// The value chosen by the condition, of a scalar or composite type (one
// condition, or one per lane); its poison is the condition's, or that of
// the arm it chooses.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

void SMT2Function::visitSelectInst(SelectInst &I) {
  if (!hasSort(I.getType()))
    return layoutOf(I.getType()) ? visitCompositeSelect(I)
                                 : visitInstruction(I);
  std::string C = operand(I.getCondition());
  std::string T = operand(I.getTrueValue());
  define(I, ite(C, T, operand(I.getFalseValue())));
}

void SMT2Function::visitCompositeSelect(SelectInst &I) {
  Value *C = I.getCondition();
  std::vector<std::string> T = leafTerms(I.getTrueValue());
  std::vector<std::string> E = leafTerms(I.getFalseValue());
  if (hasSort(C->getType()))
    return define(I, ite(operand(C), compositeOperand(I.getTrueValue()),
                         compositeOperand(I.getFalseValue())));
  // A condition per lane.
  std::vector<std::string> CT = leafTerms(C);
  for (size_t K = 0; K < T.size(); ++K)
    T[K] = ite(bvToBool(CT[K]), T[K], E[K]);
  define(I, fromLeaves(*layoutOf(I.getType()), T));
}

void SMT2Function::selectOperands(Instruction &I,
                                  SmallVectorImpl<Value *> &Ops) {
  auto &Sel = cast<SelectInst>(I);
  if (hasSort(I.getType()))
    Ops.append({Sel.getCondition(), Sel.getTrueValue(), Sel.getFalseValue()});
}

std::string SMT2Function::selectPoison(Instruction &I) {
  auto *Sel = cast<SelectInst>(&I);
  if (!hasSort(I.getType()))
    return freePoison(&I);
  // The condition's poison, or the chosen arm's.
  Term C = Term::boolean(poison(Sel->getCondition()));
  Term T = Term::boolean(poison(Sel->getTrueValue()));
  Term E = Term::boolean(poison(Sel->getFalseValue()));
  Term Cond = Term::boolean(operand(Sel->getCondition()));
  return Term::either(C, Term::ite(Cond, T, E)).text();
}

std::vector<std::string> SMT2Function::selectLeafPoison(Instruction &I) {
  auto *Sel = cast<SelectInst>(&I);
  size_t N = layoutOf(I.getType())->Leaves.size();
  Value *C = Sel->getCondition();
  std::vector<std::string> T = leafPoison(Sel->getTrueValue());
  std::vector<std::string> E = leafPoison(Sel->getFalseValue());
  std::vector<std::string> CP = partsPoison(C), CT = partsTerms(C);
  std::vector<std::string> P;
  for (size_t K = 0; K < N; ++K) {
    size_t Lane = CP.size() == 1 ? 0 : K;
    std::string Arm = T[K] == E[K] ? T[K] : ite(bvToBool(CT[Lane]), T[K], E[K]);
    P.push_back(disjunction({CP[Lane], Arm}));
  }
  return P;
}

} // namespace quelmar
