//===- SMT2Naming.cpp - Symbols of the SMT-LIB 2 script -------------------===//

#include "smt2/SMT2Naming.h"

#include "llvm/IR/DebugInfoMetadata.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Instruction.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>

using namespace llvm;

namespace quelmar {

SMT2Names::SMT2Names(const Module &M)
    : Slots(&M, /*ShouldInitializeAllMetadata=*/false) {
  auto Number = [&](const GlobalValue &G) {
    if (!G.hasName())
      GlobalSlots.try_emplace(&G, GlobalSlots.size());
  };
  for (const GlobalVariable &G : M.globals())
    Number(G);
  for (const GlobalAlias &G : M.aliases())
    Number(G);
  for (const GlobalIFunc &G : M.ifuncs())
    Number(G);
  for (const Function &G : M)
    Number(G);
}

void SMT2Names::startFunction(const Function &F, unsigned Index) {
  Slots.incorporateFunction(F);
  FunctionIndex = Index;
  NextFresh = 0;
  NextMemory = 0;
  Separator = "@" + std::to_string(Index) + "@";
  Locals.clear();
}

std::string SMT2Names::prefix(char Kind) const {
  std::string P(1, Kind);
  P += '@';
  P += std::to_string(FunctionIndex);
  P += '@';
  return P;
}

std::string SMT2Names::local(char Kind, const Value *V) {
  auto [It, New] = Locals.try_emplace(V);
  if (New)
    It->second = V->hasName() ? escapeName(V->getName())
                              : "%" + std::to_string(Slots.getLocalSlot(V));
  std::string Symbol(1, Kind);
  Symbol += Separator;
  Symbol += It->second;
  return Symbol;
}

std::string SMT2Names::global(const Value *G) {
  if (G->hasName())
    return prefix('g') + escapeName(G->getName());
  return prefix('g') + "%" + std::to_string(GlobalSlots.lookup(G));
}

std::string SMT2Names::fresh() {
  return prefix('f') + std::to_string(NextFresh++);
}

std::string SMT2Names::memory() {
  return prefix('m') + std::to_string(NextMemory++);
}

std::string SMT2Names::displayName(const Value *V) {
  if (V->hasName())
    return printableText(V->getName());
  return "%" + std::to_string(Slots.getLocalSlot(V));
}

std::string SMT2Names::operandText(const Value *V) {
  std::string Text;
  raw_string_ostream OS(Text);
  V->printAsOperand(OS, /*PrintType=*/false, Slots);
  const size_t Limit = 60;
  if (Text.size() > Limit)
    Text = Text.substr(0, Limit - 3) + "...";
  return printableText(Text);
}

} // namespace quelmar
