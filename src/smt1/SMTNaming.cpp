//===- SMTNaming.cpp - SMT text of an operand -----------------------------===//

#include "smt1/SMTNaming.h"

#include "llvm/IR/Constants.h"
#include "llvm/IR/Instruction.h"

using namespace llvm;

namespace quelmar {

const std::string &recordedName(const InstNameMap &Names,
                                const Instruction *I) {
  static const std::string None;
  auto It = Names.find(I);
  return It == Names.end() ? None : It->second;
}

std::string valueName(const Value *V, const InstNameMap &Names) {
  if (const auto *U = dyn_cast<User>(V);
      U && (isa<Constant>(U) || isa<Instruction>(U)))
    return userName(U, Names);
  StringRef Name = V->getName();
  return Name.empty() ? "undef_Value" : Name.str();
}

std::string userName(const User *U, const InstNameMap &Names) {
  if (const auto *C = dyn_cast<Constant>(U))
    return GetConstantName(C);
  if (const auto *I = dyn_cast<Instruction>(U)) {
    const std::string &Name = recordedName(Names, I);
    return Name.empty() ? "undef_Instruction" : Name;
  }
  return "undef_User";
}

std::string GetConstantName(const Constant *C) {
  if (const auto *CI = dyn_cast<ConstantInt>(C))
    return std::to_string(CI->getLimitedValue());
  return "undef_Constant";
}

} // namespace quelmar
