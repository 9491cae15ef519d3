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
  NextFresh = 0;
  NextMemory = 0;
  Separator = concat({"@", Decimal(Index), "@"});
  Locals.clear();
}

std::string SMT2Names::numbered(char Kind, unsigned N) const {
  char K = Kind;
  return concat({llvm::StringRef(&K, 1), Separator, Decimal(N)});
}

std::string SMT2Names::local(char Kind, const Value *V) {
  auto [It, New] = Locals.try_emplace(V);
  if (New) {
    std::string Name = V->hasName()
                           ? escapeName(V->getName())
                           : "%" + std::to_string(Slots.getLocalSlot(V));
    It->second = concat({"?", Separator, Name});
  }
  // The symbol of each kind but for its first character.
  std::string Symbol = It->second;
  Symbol[0] = Kind;
  return Symbol;
}

std::string SMT2Names::global(const Value *G) {
  if (G->hasName())
    return concat({"g", Separator, escapeName(G->getName())});
  return concat({"g", Separator, "%", Decimal(GlobalSlots.lookup(G))});
}

std::string SMT2Names::fresh() { return numbered('f', NextFresh++); }

std::string SMT2Names::memory() { return numbered('m', NextMemory++); }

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
