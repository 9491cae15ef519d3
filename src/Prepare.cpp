//===- Prepare.cpp - The LLVM passes before a writer ----------------------===//

#include "Prepare.h"
#include "Markers.h"

#include "llvm/Analysis/TargetTransformInfo.h"
#include "llvm/CodeGen/ExpandReductions.h"
#include "llvm/CodeGen/GCMetadata.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/PassManager.h"
#include "llvm/IR/ReplaceConstant.h"
#include "llvm/Passes/PassBuilder.h"
#include "llvm/Transforms/Scalar/SROA.h"
#include "llvm/Transforms/Scalar/ScalarizeMaskedMemIntrin.h"
#include "llvm/Transforms/Scalar/Scalarizer.h"
#include "llvm/Transforms/Scalar/SimplifyCFG.h"
#include "llvm/Transforms/Utils/LowerInvoke.h"
#include "llvm/Transforms/Utils/LowerMemIntrinsics.h"

using namespace llvm;

namespace quelmar {

namespace {

/// CFG simplification is an optimization, and functions marked optnone
/// (clang -O0 marks every function so) are not optimized: they keep their
/// blocks. GC lowering and invoke lowering run on every function.
class SimplifyCFGUnlessOptNone
    : public PassInfoMixin<SimplifyCFGUnlessOptNone> {
public:
  PreservedAnalyses run(Function &F, FunctionAnalysisManager &AM) {
    if (F.hasOptNone())
      return PreservedAnalyses::all();
    return SimplifyCFG.run(F, AM);
  }

private:
  SimplifyCFGPass SimplifyCFG;
};

} // namespace

void prepareModule(Module &M, bool SimplifyCFG, const MarkerNames *ByName) {
  keepMarkersInPlace(M);
  if (ByName)
    keepMarkersInPlace(M, *ByName);
  LoopAnalysisManager LAM;
  FunctionAnalysisManager FAM;
  CGSCCAnalysisManager CGAM;
  ModuleAnalysisManager MAM;
  PassBuilder PB;
  PB.registerModuleAnalyses(MAM);
  PB.registerCGSCCAnalyses(CGAM);
  PB.registerFunctionAnalyses(FAM);
  PB.registerLoopAnalyses(LAM);
  PB.crossRegisterProxies(LAM, FAM, CGAM, MAM);

  FunctionPassManager FPM;
  FPM.addPass(GCLoweringPass());
  FPM.addPass(LowerInvokePass());
  if (SimplifyCFG)
    FPM.addPass(SimplifyCFGUnlessOptNone());

  ModulePassManager MPM;
  // GC lowering finds the strategy of each collector in this analysis.
  MPM.addPass(RequireAnalysisPass<CollectorMetadataAnalysis, Module>());
  MPM.addPass(createModuleToFunctionPassAdaptor(std::move(FPM)));
  MPM.run(M, MAM);
}

void expandMemoryLoops(Module &M) {
  TargetTransformInfo TTI(M.getDataLayout());
  std::vector<MemIntrinsic *> Calls;
  for (Function &F : M)
    for (Instruction &I : instructions(F))
      if (auto *MI = dyn_cast<MemIntrinsic>(&I))
        if (!isa<ConstantInt>(MI->getLength()))
          Calls.push_back(MI);
  for (MemIntrinsic *MI : Calls) {
    bool Expanded = true;
    if (auto *Copy = dyn_cast<MemCpyInst>(MI))
      expandMemCpyAsLoop(Copy, TTI);
    else if (auto *Move = dyn_cast<MemMoveInst>(MI))
      Expanded = expandMemMoveAsLoop(Move, TTI);
    else if (auto *Set = dyn_cast<MemSetInst>(MI))
      expandMemSetAsLoop(Set);
    else
      Expanded = false; // the element-wise atomic ones
    if (Expanded)
      MI->eraseFromParent();
  }
}

void scalarizeVectors(Module &M) {
  std::vector<Function *> WithVectors;
  for (Function &F : M)
    for (Instruction &I : instructions(F))
      if (I.getType()->isVectorTy() ||
          llvm::any_of(I.operands(), [](const Use &U) {
            return U->getType()->isVectorTy();
          })) {
        WithVectors.push_back(&F);
        break;
      }
  if (WithVectors.empty())
    return;
  // An element taken or put at a constant index beyond the vector is
  // poison, and LLVM's scalarizer does not expect one.
  for (Function *F : WithVectors)
    for (Instruction &I : llvm::make_early_inc_range(instructions(*F))) {
      Value *Vector, *Index;
      if (auto *Get = dyn_cast<ExtractElementInst>(&I))
        Vector = Get->getVectorOperand(), Index = Get->getIndexOperand();
      else if (auto *Put = dyn_cast<InsertElementInst>(&I))
        Vector = Put, Index = Put->getOperand(2);
      else
        continue;
      auto *VT = dyn_cast<FixedVectorType>(Vector->getType());
      auto *K = dyn_cast<ConstantInt>(Index);
      if (VT && K && K->getValue().uge(VT->getNumElements())) {
        I.replaceAllUsesWith(PoisonValue::get(I.getType()));
        I.eraseFromParent();
      }
    }
  FunctionAnalysisManager FAM;
  PassBuilder PB;
  PB.registerFunctionAnalyses(FAM);
  FunctionPassManager FPM;
  // Reductions become shuffles and element-wise operations first, masked
  // loads and stores one branch per lane, which the scalarizer then takes
  // apart.
  FPM.addPass(ExpandReductionsPass());
  FPM.addPass(ScalarizeMaskedMemIntrinPass());
  ScalarizerPassOptions Options;
  Options.ScalarizeLoadStore = true;
  Options.ScalarizeVariableInsertExtract = true;
  Options.ScalarizeMinBits = 0;
  FPM.addPass(ScalarizerPass(Options));
  for (Function *F : WithVectors)
    FPM.run(*F, FAM);
}

void localizeGlobals(Module &M, Function &Entry) {
  // The entry runs once per run when nothing calls it (nor takes its
  // address). A global that only it uses, and that nothing outside can
  // name, is then a variable of its own that starts with the global's
  // initial value, which SROA makes values. Constants stay: reading them
  // needs no state. (LLVM's GlobalOpt does this only where the initial
  // value is never read.)
  if (!Entry.use_empty())
    return;
  auto OnlyEntry = [&](const Value *V, auto &Self) -> bool {
    for (const User *U : V->users()) {
      if (auto *I = dyn_cast<Instruction>(U)) {
        if (I->getFunction() != &Entry)
          return false;
      } else if (!isa<ConstantExpr>(U) || !Self(U, Self)) {
        return false;
      }
    }
    return true;
  };
  std::vector<GlobalVariable *> Local;
  for (GlobalVariable &G : M.globals())
    if (G.hasLocalLinkage() && !G.isConstant() &&
        G.hasDefinitiveInitializer() && !G.isExternallyInitialized() &&
        !G.isThreadLocal() &&
        G.getAddressSpace() == M.getDataLayout().getAllocaAddrSpace() &&
        !G.use_empty() && OnlyEntry(&G, OnlyEntry))
      Local.push_back(&G);
  if (Local.empty())
    return;
  Instruction *At = &*Entry.getEntryBlock().getFirstInsertionPt();
  for (GlobalVariable *G : Local) {
    convertUsersOfConstantsToInstructions({G}, &Entry);
    auto *Var = new AllocaInst(G->getValueType(),
                               M.getDataLayout().getAllocaAddrSpace(), nullptr,
                               G->getAlign().valueOrOne(), G->getName(), At);
    new StoreInst(G->getInitializer(), Var, /*isVolatile=*/false,
                  G->getAlign().valueOrOne(), At);
    G->replaceAllUsesWith(Var);
    G->eraseFromParent();
  }
  FunctionAnalysisManager FAM;
  PassBuilder PB;
  PB.registerFunctionAnalyses(FAM);
  FunctionPassManager FPM;
  FPM.addPass(SROAPass(SROAOptions::PreserveCFG));
  FPM.run(Entry, FAM);
}

} // namespace quelmar
