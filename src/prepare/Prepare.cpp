//===- Prepare.cpp - The LLVM passes before a writer ----------------------===//

#include "prepare/Prepare.h"
#include "prepare/Markers.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/Analysis/TargetTransformInfo.h"
#include "llvm/CodeGen/ExpandReductions.h"
#include "llvm/CodeGen/GCMetadata.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/IRBuilder.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/PassManager.h"
#include "llvm/IR/ReplaceConstant.h"
#include "llvm/Passes/PassBuilder.h"
#include "llvm/Transforms/IPO/Internalize.h"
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

/// LLVM's pass builder with its analyses registered, for one pipeline over
/// a module.
struct ModulePipeline {
  LoopAnalysisManager LAM;
  FunctionAnalysisManager FAM;
  CGSCCAnalysisManager CGAM;
  ModuleAnalysisManager MAM;
  PassBuilder PB;

  ModulePipeline() {
    PB.registerModuleAnalyses(MAM);
    PB.registerCGSCCAnalyses(CGAM);
    PB.registerFunctionAnalyses(FAM);
    PB.registerLoopAnalyses(LAM);
    PB.crossRegisterProxies(LAM, FAM, CGAM, MAM);
  }
};

} // namespace

void prepareModule(Module &M, bool SimplifyCFG, const MarkerNames *ByName) {
  keepMarkersInPlace(M);
  if (ByName)
    keepMarkersInPlace(M, *ByName);
  ModulePipeline P;

  FunctionPassManager FPM;
  FPM.addPass(GCLoweringPass());
  FPM.addPass(LowerInvokePass());
  if (SimplifyCFG)
    FPM.addPass(SimplifyCFGUnlessOptNone());

  ModulePassManager MPM;
  // GC lowering finds the strategy of each collector in this analysis.
  MPM.addPass(RequireAnalysisPass<CollectorMetadataAnalysis, Module>());
  MPM.addPass(createModuleToFunctionPassAdaptor(std::move(FPM)));
  MPM.run(M, P.MAM);
}

void optimizeModule(Module &M, unsigned Level, Function *Entry) {
  // clang -O0 keeps every function from being inlined, as the module it
  // writes is not to be optimised; this one is.
  for (Function &F : M)
    if (!F.isDeclaration()) {
      F.removeFnAttr(Attribute::NoInline);
      F.removeFnAttr(Attribute::OptimizeNone);
    }
  if (Entry)
    internalizeModule(M, [Entry](const GlobalValue &GV) {
      return &GV == Entry || GV.getName().starts_with("llvm.");
    });
  ModulePipeline P;
  static const OptimizationLevel Levels[] = {
      OptimizationLevel::O0, OptimizationLevel::O1, OptimizationLevel::O2,
      OptimizationLevel::O3};
  ModulePassManager MPM =
      Level == 0 ? P.PB.buildO0DefaultPipeline(OptimizationLevel::O0)
                 : P.PB.buildPerModuleDefaultPipeline(Levels[Level]);
  MPM.run(M, P.MAM);
  if (Level == 0)
    promoteLocals(M);
  // The start values of locals that the passes have overwritten or
  // dropped are inputs that nothing reads: they go.
  for (Function &F : M)
    if (F.isDeclaration() && F.getName().starts_with(UninitValuePrefix))
      for (User *U : make_early_inc_range(F.users()))
        if (auto *Call = dyn_cast<CallInst>(U))
          if (Call->use_empty() && Call->getCalledOperand() == &F)
            Call->eraseFromParent();
}

namespace {

/// The declarations whose calls stand for indeterminate values: one per
/// type of value, and the one for a range of bytes.
class UninitInputs {
public:
  explicit UninitInputs(Module &M) : M(M), Ctx(M.getContext()) {}

  /// A call of __quelmar_uninit_<type>() after I, stored where I points.
  void storeValue(AllocaInst &I, Type *T, Instruction *At) {
    IRBuilder<> B(At);
    Value *V = B.CreateCall(valueFunction(T), {}, I.getName() + ".uninit");
    B.CreateAlignedStore(V, &I, I.getAlign());
  }

  /// A call of __quelmar_uninit(P, N) before At.
  void markBytes(Value *P, Value *N, Instruction *At) {
    IRBuilder<> B(At);
    B.CreateCall(bytesFunction(), {P, B.CreateZExtOrTrunc(N, B.getInt64Ty())});
  }

private:
  FunctionCallee valueFunction(Type *T) {
    auto [It, New] = ValueFunctions.try_emplace(T, nullptr);
    if (!New)
      return It->second;
    std::string Text;
    raw_string_ostream OS(Text);
    T->print(OS);
    std::string Name = UninitValuePrefix;
    for (char C : Text)
      Name += isAlnum(C) ? C : '_';
    // Another type may read alike.
    std::string Unique = Name;
    for (unsigned K = 1; M.getNamedValue(Unique); ++K)
      Unique = Name + "_" + std::to_string(K);
    Function *F = Function::Create(FunctionType::get(T, false),
                                   GlobalValue::ExternalLinkage, Unique, M);
    // Each call is a value of its own: not one that passes may merge with
    // another call's, nor move, nor drop while a use remains.
    F->setMemoryEffects(MemoryEffects::inaccessibleMemOnly());
    F->addFnAttr(Attribute::NoUnwind);
    F->addFnAttr(Attribute::WillReturn);
    It->second = F;
    return F;
  }

  FunctionCallee bytesFunction() {
    if (Bytes)
      return Bytes;
    Type *Ptr = PointerType::get(Ctx, 0);
    Bytes =
        Function::Create(FunctionType::get(Type::getVoidTy(Ctx),
                                           {Ptr, Type::getInt64Ty(Ctx)}, false),
                         GlobalValue::ExternalLinkage, UninitBytesName, M);
    Bytes->setMemoryEffects(MemoryEffects::argMemOnly(ModRefInfo::Mod));
    Bytes->addFnAttr(Attribute::NoUnwind);
    Bytes->addFnAttr(Attribute::WillReturn);
    Bytes->addParamAttr(0, Attribute::NoCapture);
    Bytes->addParamAttr(0, Attribute::WriteOnly);
    return Bytes;
  }

  Module &M;
  LLVMContext &Ctx;
  DenseMap<Type *, Function *> ValueFunctions;
  Function *Bytes = nullptr;
};

/// The number of scalars a value of type T is made of, or none when it
/// holds something else (vectors of pointers, scalable vectors, ...). Stops
/// counting beyond Limit.
std::optional<unsigned> scalarCount(Type *T, unsigned Limit) {
  if (T->isIntegerTy() || T->isPointerTy() || T->isFloatingPointTy())
    return 1;
  unsigned N = 0;
  auto Add = [&](Type *E, uint64_t Times) -> bool {
    std::optional<unsigned> Each = scalarCount(E, Limit);
    if (!Each || Times * *Each > Limit - N)
      return false;
    N += Times * *Each;
    return true;
  };
  if (auto *A = dyn_cast<ArrayType>(T))
    return Add(A->getElementType(), A->getNumElements()) ? std::optional(N)
                                                         : std::nullopt;
  if (auto *S = dyn_cast<StructType>(T)) {
    if (S->isOpaque())
      return std::nullopt;
    for (Type *E : S->elements())
      if (!Add(E, 1))
        return std::nullopt;
    return N;
  }
  return std::nullopt;
}

/// Locals of at most this many scalars start with one value; larger ones
/// with their bytes marked.
constexpr unsigned MaxStartValues = 16;

} // namespace

void makeUninitializedInputs(Module &M) {
  UninitInputs Inputs(M);
  const DataLayout &DL = M.getDataLayout();
  TargetLibraryInfoImpl TLII(Triple(M.getTargetTriple()));
  for (Function &F : M) {
    if (F.isDeclaration())
      continue;
    TargetLibraryInfo TLI(TLII, &F);
    // What starts indeterminate, and where: a local where it is made and
    // again wherever its lifetime starts (a block-scope local of a loop at
    // each pass), a block from malloc where it is made.
    std::vector<std::pair<Instruction *, Instruction *>> Work;
    for (Instruction &I : instructions(F))
      if (isa<AllocaInst>(I)) {
        Work.push_back({&I, I.getNextNode()});
      } else if (auto *II = dyn_cast<IntrinsicInst>(&I);
                 II && II->getIntrinsicID() == Intrinsic::lifetime_start) {
        if (auto *A =
                dyn_cast<AllocaInst>(II->getArgOperand(1)->stripPointerCasts()))
          Work.push_back({A, I.getNextNode()});
      } else if (auto *Call = dyn_cast<CallInst>(&I)) {
        LibFunc Func;
        const Function *Callee = Call->getCalledFunction();
        if (Callee && TLI.getLibFunc(*Callee, Func) && Func == LibFunc_malloc)
          Work.push_back({&I, I.getNextNode()});
      }
    for (auto [Made, After] : Work) {
      if (auto *Call = dyn_cast<CallInst>(Made)) {
        Inputs.markBytes(Call, Call->getArgOperand(0), After);
        continue;
      }
      auto *A = cast<AllocaInst>(Made);
      if (A->isSwiftError() || A->isUsedWithInAlloca())
        continue;
      Type *T = A->getAllocatedType();
      if (A->isStaticAlloca() && !A->isArrayAllocation() &&
          scalarCount(T, MaxStartValues)) {
        Inputs.storeValue(*A, T, After);
        continue;
      }
      IRBuilder<> B(After);
      Value *Size =
          B.CreateMul(B.CreateZExtOrTrunc(A->getArraySize(), B.getInt64Ty()),
                      B.getInt64(DL.getTypeAllocSize(T).getKnownMinValue()));
      Inputs.markBytes(A, Size, After);
    }
  }
}

void keepNullAccesses(Module &M) {
  for (Function &F : M)
    if (!F.isDeclaration())
      F.addFnAttr(Attribute::NullPointerIsValid);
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
