//===- Poison.cpp - When a value is poison --------------------------------===//
//
// A value's poison condition, built where a use needs it, from the
// poison of the instructions it depends on (an explicit stack, first
// to last), each asking the rule of its kind (rules/Rules.cpp).
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/Constants.h"

using namespace llvm;

namespace quelmar {

std::string SMT2Function::freePoison(Value *V) {
  auto *I = dyn_cast<Instruction>(V);
  if (I && !isInput(*I))
    approximate(*I, FreePoison);
  std::string Name =
      isa<Instruction>(V) || isa<Argument>(V) ? Names.poison(V) : Names.fresh();
  Pending.push_back({Name, "Bool"});
  return Name;
}

std::string SMT2Function::poison(Value *V) {
  if (layoutOf(V->getType()))
    return disjunction(leafPoison(V)); // a part is
  if (isa<PoisonValue>(V))
    return "true";
  if (isa<UndefValue>(V))
    return declareFresh("Bool"); // each use of undef is a value of its own
  if (isa<Constant>(V)) {
    if (isGuaranteedNotToBeUndefOrPoison(V))
      return "false";
    if (std::optional<std::string> P = constantPoison(cast<Constant>(V)))
      return *P;
    if (!isInputConstant(cast<Constant>(V)))
      approximateOperand("free poison condition of '" + Names.operandText(V) +
                         "'");
    return declareFresh("Bool");
  }
  auto It = Poison.find(V);
  if (It != Poison.end())
    return It->second;
  auto *I = dyn_cast<Instruction>(V);
  if (!I) {
    std::string P = isGuaranteedNotToBeUndefOrPoison(V)
                        ? std::string("false") // a noundef argument
                        : freePoison(V);
    Poison[V] = P;
    return P;
  }
  // The poison of the instructions it depends on comes first, from an
  // explicit stack: a chain of values is as long as the function.
  SmallVector<Instruction *, 16> Stack = {I};
  SmallVector<Value *, 8> Ops;
  while (!Stack.empty()) {
    Instruction *J = Stack.back();
    if (Poison.count(J)) {
      Stack.pop_back();
      continue;
    }
    Ops.clear();
    poisonOperands(*J, Ops);
    // Pushed last to first, so that they are done in order.
    bool Ready = true;
    for (Value *Op : llvm::reverse(Ops))
      if (auto *OpI = dyn_cast<Instruction>(Op))
        if (!Poison.count(OpI)) {
          Stack.push_back(OpI);
          Ready = false;
        }
    if (!Ready)
      continue;
    Stack.pop_back();
    // Operands left free belong to J, wherever its poison is asked for.
    Instruction *User = Current;
    Current = J;
    std::string P = poisonOfInstruction(*J);
    Current = User;
    if (P.find(' ') != std::string::npos)
      P = name(P, Names.poison(J));
    Poison[J] = std::move(P);
  }
  return Poison[I];
}

void SMT2Function::poisonOperands(Instruction &I,
                                  SmallVectorImpl<Value *> &Ops) {
  // The operands whose poison poisonOfInstruction asks for.
  const Rule &R = ruleOf(I);
  if ((R.NeverPoison && (this->*R.NeverPoison)(I)) || layoutOf(I.getType()))
    return;
  if (std::optional<FloatOperation> Op = floatOperation(I)) {
    Ops.append(Op->Args.begin(), Op->Args.end());
    return;
  }
  if (R.Operands)
    (this->*R.Operands)(I, Ops);
  else
    Ops.append(I.op_begin(), I.op_end());
}

std::string SMT2Function::propagate(ArrayRef<Value *> Ops,
                                    const std::vector<std::string> &Extra) {
  std::vector<std::string> Terms;
  Terms.reserve(Ops.size() + Extra.size());
  auto Add = [&](const std::string &T) {
    if (isTrue(T))
      Terms.assign(1, T);
    else if (!isFalse(T) && !(Terms.size() == 1 && isTrue(Terms[0])) &&
             llvm::find(Terms, T) == Terms.end())
      Terms.push_back(T);
  };
  for (Value *Op : Ops)
    Add(poison(Op));
  for (const std::string &T : Extra)
    Add(T);
  return disjunction(Terms);
}

std::string SMT2Function::poisonOfInstruction(Instruction &I) {
  std::string P = poisonOfOperation(I);
  std::vector<std::string> C = floatPoisonConditions(I);
  if (C.empty() || isTrue(P))
    return P;
  if (!isFalse(P))
    C.insert(C.begin(), P);
  return disjunction(C);
}

std::string SMT2Function::poisonOfOperation(Instruction &I) {
  const Rule &R = ruleOf(I);
  if (R.NeverPoison && (this->*R.NeverPoison)(I))
    return "false";
  if (layoutOf(I.getType()))
    return disjunction(leafPoison(&I));
  // Floats are a family of operators, comparisons, conversions and calls.
  if (std::optional<FloatOperation> Op = floatOperation(I))
    return propagate(Op->Args); // and what floatPoisonConditions adds
  return (this->*(R.Poison ? R.Poison : &SMT2Function::operationPoison))(I);
}

} // namespace quelmar
