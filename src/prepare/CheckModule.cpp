//===- CheckModule.cpp - What a module must be to be translated -----------===//

#include "prepare/CheckModule.h"

#include "llvm/IR/DebugInfo.h"
#include "llvm/IR/GCStrategy.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/Verifier.h"
#include "llvm/Support/raw_ostream.h"

using namespace llvm;

namespace quelmar {

namespace {

bool knownGC(StringRef Name) {
  for (const auto &Entry : GCRegistry::entries())
    if (Entry.getName() == Name)
      return true;
  return false;
}

} // namespace

bool checkModule(Module &M, raw_ostream &Diag) {
  bool BrokenDebugInfo = false;
  if (verifyModule(M, &Diag, &BrokenDebugInfo)) {
    Diag << "Broken module found, compilation aborted!\n";
    return false;
  }
  if (BrokenDebugInfo) {
    // As LLVM's own readers do: drop what cannot be trusted, and go on.
    Diag << "quelmar: warning: ignoring invalid debug info\n";
    StripDebugInfo(M);
  }
  // GC lowering would end the process on a strategy it does not know.
  for (Function &F : M)
    if (F.hasGC() && !knownGC(F.getGC())) {
      Diag << "quelmar: unsupported GC: " << F.getGC() << "\n";
      return false;
    }
  return true;
}

} // namespace quelmar
