//===- Rules.cpp - The rule of each kind of instruction -------------------===//
//
// Which rule each opcode has. A rule's value is the visit method of its
// kind; its poison is asked for by the walks over poison (poisonOperands,
// poisonOfOperation, leafPoisonOf), only where a use needs it. Kinds
// without a rule of their own have the rule of an operation
// (Arithmetic.cpp).
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"

#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

std::string SMT2Function::loadPoison(Instruction &I) {
  return poisonOfLoad(cast<LoadInst>(I));
}

std::string SMT2Function::addressPoison(Instruction &I) {
  auto &GEP = cast<GetElementPtrInst>(I);
  if (!GEP.getType()->isPointerTy())
    return operationPoison(I); // a vector of addresses
  return poisonOfGEP(GEP);
}

void SMT2Function::noOperands(Instruction &, SmallVectorImpl<Value *> &) {}

const SMT2Function::Rule &SMT2Function::ruleOf(const Instruction &I) {
  using F = SMT2Function;
  static constexpr Rule Operation{};
  static constexpr Rule Freeze{&F::definedAlways};
  static constexpr Rule Alloca{&F::definedAlways};
  static constexpr Rule Load{nullptr, &F::noOperands, &F::loadPoison,
                             &F::loadLeafPoison};
  static constexpr Rule Address{nullptr, nullptr, &F::addressPoison};
  static constexpr Rule Select{nullptr, &F::selectOperands, &F::selectPoison,
                               &F::selectLeafPoison};
  static constexpr Rule Phi{nullptr, &F::phiOperands, &F::phiPoison,
                            &F::phiLeafPoison};
  static constexpr Rule Call{&F::isHeapBlock, &F::callOperands, &F::callPoison,
                             &F::callLeafPoison};
  static constexpr Rule Cast{nullptr, nullptr, nullptr, &F::castLeafPoison};
  static constexpr Rule ExtractValue{nullptr, &F::extractValueOperands,
                                     &F::extractValuePoison};
  static constexpr Rule ExtractElement{nullptr, &F::extractElementOperands,
                                       &F::extractElementPoison};
  switch (I.getOpcode()) {
  case Instruction::Freeze:
    return Freeze;
  case Instruction::Alloca:
    return Alloca;
  case Instruction::Load:
    return Load;
  case Instruction::GetElementPtr:
    return Address;
  case Instruction::Select:
    return Select;
  case Instruction::PHI:
    return Phi;
  case Instruction::Call:
  case Instruction::Invoke:
  case Instruction::CallBr:
    return Call;
  case Instruction::BitCast:
    return Cast;
  case Instruction::ExtractValue:
    return ExtractValue;
  case Instruction::ExtractElement:
    return ExtractElement;
  default:
    return Operation;
  }
}

} // namespace quelmar
