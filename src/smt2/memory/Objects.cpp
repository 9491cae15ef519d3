//===- Objects.cpp - The objects of memory --------------------------------===//
//
// The objects a function's memory is made of: the globals it uses, its stack
// slots and heap blocks, which of them code outside may know or write, and
// where each is placed.
//
//===----------------------------------------------------------------------===//

#include "prepare/Markers.h"
#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"
#include "smt2/memory/Memory.h"
#include "smt2/memory/MemoryInternal.h"

#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/Analysis/CaptureTracking.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"

using namespace llvm;

namespace quelmar {

namespace {

/// Whether the address V may become known outside the module: stored,
/// passed to a call that keeps it, returned, turned into an integer.
/// Constant expressions over it are followed, as its instructions are.
bool addressEscapes(const Value *V) {
  SmallVector<const Value *, 8> Work = {V};
  SmallPtrSet<const Value *, 16> Seen = {V};
  while (!Work.empty()) {
    const Value *X = Work.pop_back_val();
    for (const Use &U : X->uses()) {
      const User *Who = U.getUser();
      // Comparing addresses tells code outside nothing.
      if (isa<ICmpInst>(Who))
        continue;
      if (isa<ConstantExpr>(Who) || isa<GlobalAlias>(Who)) {
        if (Seen.insert(Who).second)
          Work.push_back(Who);
        continue;
      }
      if (isa<Constant>(Who))
        return true; // in another global's initialiser
      if (auto *Call = dyn_cast<CallBase>(Who);
          Call && isUninitCall(*Call) && Call->isArgOperand(&U))
        continue; // it only writes the bytes
      switch (DetermineUseCaptureKind(
          U, [](Value *, const DataLayout &) { return false; })) {
      case UseCaptureKind::NO_CAPTURE:
        break;
      case UseCaptureKind::MAY_CAPTURE:
        return true;
      case UseCaptureKind::PASSTHROUGH:
        if (Seen.insert(Who).second)
          Work.push_back(Who);
        break;
      }
    }
  }
  return false;
}

/// The globals that the values visited name, and those their initialisers
/// name (of constants only, unless All).
class GlobalWalk {
public:
  explicit GlobalWalk(bool All) : All(All) {}
  void visit(const Value *V) {
    if (auto *C = dyn_cast<Constant>(V))
      if (!isa<ConstantData>(C) && Seen.insert(C).second)
        Work.push_back(C);
  }
  /// The variables, then the functions, in module order, so that a script
  /// does not depend on the order of uses.
  std::vector<const GlobalObject *> globals(const Module &M) {
    while (!Work.empty()) {
      const Constant *C = Work.pop_back_val();
      if (auto *G = dyn_cast<GlobalValue>(C)) {
        Used.insert(G);
        if (auto *GV = dyn_cast<GlobalVariable>(G))
          if (GV->hasInitializer() && (All || GV->isConstant()))
            visit(GV->getInitializer());
        if (auto *GA = dyn_cast<GlobalAlias>(G))
          visit(GA->getAliasee());
        continue;
      }
      for (const Use &Op : C->operands())
        visit(Op.get());
    }
    std::vector<const GlobalObject *> Globals;
    for (const GlobalVariable &G : M.globals())
      if (Used.count(&G))
        Globals.push_back(&G);
    for (const Function &G : M)
      if (Used.count(&G))
        Globals.push_back(&G);
    return Globals;
  }

private:
  bool All;
  SmallVector<const Constant *, 16> Work;
  SmallPtrSet<const Constant *, 32> Seen;
  SmallPtrSet<const GlobalValue *, 32> Used;
};

} // namespace

std::vector<const GlobalObject *> globalObjectsUsed(const Function &F) {
  GlobalWalk Walk(/*All=*/true);
  for (const BasicBlock &B : F)
    for (const Instruction &I : B) {
      auto *Call = dyn_cast<CallBase>(&I);
      for (const Use &U : I.operands())
        if (!Call || !Call->isCallee(&U))
          Walk.visit(U.get());
    }
  return Walk.globals(*F.getParent());
}

bool carriesBytes(const Value *V) {
  auto *GV = dyn_cast<GlobalVariable>(V);
  return !isa<Function>(V) && !(GV && GV->isConstant());
}

bool MemoryModel::findObjects(const FunctionPlan &Plan, bool Whole,
                              std::vector<const GlobalObject *> &Globals,
                              std::vector<Instruction *> &Made) {
  const Module &M = *F->getParent();
  // The globals the function uses, and those their initialisers name; the
  // objects its instructions make.
  GlobalWalk Walk(Whole);
  auto Visit = [&](const Value *V) { Walk.visit(V); };
  bool HasMemory = Frame != nullptr;
  if (Frame)
    for (const GlobalObject *G : Frame->Globals)
      Visit(G);
  for (BasicBlock *B : Plan.Order)
    for (Instruction &I : *B) {
      auto *Call = dyn_cast<CallBase>(&I);
      for (Use &U : I.operands())
        if (!Call || !Call->isCallee(&U))
          Visit(U.get());
      if (isa<LoadInst>(I) || isa<StoreInst>(I) || isa<AllocaInst>(I) ||
          isa<AtomicRMWInst>(I) || isa<AtomicCmpXchgInst>(I) ||
          isa<VAArgInst>(I))
        HasMemory = true;
      if (isa<AtomicRMWInst>(I) || isa<AtomicCmpXchgInst>(I) ||
          isa<VAArgInst>(I))
        ClosedWorld = false;
      if (auto *A = dyn_cast<AllocaInst>(&I);
          A && A->getAddressSpace() == 0 && A->getAllocatedType()->isSized() &&
          !DL.getTypeAllocSize(A->getAllocatedType()).isScalable())
        Made.push_back(&I);
      if (!Call || Markers.find(Call) ||
          Markers.classify(*Call) == CallKind::Assume)
        continue;
      std::optional<LibKind> Kind = libraryKind(*Call);
      if (Kind && (*Kind == LibKind::Malloc || *Kind == LibKind::Calloc ||
                   *Kind == LibKind::Realloc)) {
        HeapIndex.try_emplace(Call, HeapIndex.size());
        Made.push_back(&I);
      }
      if (Kind || isa<MemIntrinsic>(Call) || isUninitCall(*Call))
        HasMemory = true;
      if (writesVisibleMemory(*Call) ||
          (!Kind && Call->getType()->isPtrOrPtrVectorTy()))
        ClosedWorld = false;
    }
  Globals = Walk.globals(M);
  for (const GlobalObject *G : Globals)
    if (isa<Function>(G) && addressEscapes(G))
      CallsBack = true;
  return HasMemory;
}

void MemoryModel::addObjects(const std::vector<const GlobalObject *> &Globals,
                             const std::vector<Instruction *> &Made) {
  // Globals in module order, so that the script does not depend on the
  // order of uses; then the objects of the instructions, in the order the
  // blocks are written.
  auto Add = [&](const Value *V, std::string Base, uint64_t Size, bool Known) {
    const Value *Origin = Frame ? Frame->Origin.lookup(V) : nullptr;
    bool Escapes = CallsBack || addressEscapes(Origin ? Origin : V);
    if (auto *G = dyn_cast<GlobalValue>(V))
      Escapes |= !G->hasLocalLinkage();
    auto *GV = dyn_cast<GlobalVariable>(V);
    bool Visible = Escapes && !(GV && GV->isConstant());
    ObjectIndex[V] = Objects.size();
    Objects.push_back({V, std::move(Base), pointerLiteral(Size), Size, -1,
                       Known, Visible, Escapes, false, false});
  };
  for (const GlobalObject *G : Globals) {
    uint64_t Size = 1;
    bool Known = true;
    if (auto *GV = dyn_cast<GlobalVariable>(G)) {
      Type *T = GV->getValueType();
      Known = T->isSized() && !DL.getTypeAllocSize(T).isScalable();
      Size = Known ? DL.getTypeAllocSize(T).getFixedValue() : 0;
      // A declaration's size is its definition's, when it has one.
      Known &= (!GV->isDeclaration() || Size > 0) && GV->getAddressSpace() == 0;
    }
    Add(G, Names.global(G), Size, Known);
  }
  for (Instruction *I : Made) {
    Add(I, Names.value(I), 0, true);
    if (HeapIndex.count(I))
      Objects.back().Heap = HeapIndex[I];
  }
}

bool sameLength(const Value *N, const Value *Size) {
  auto *CN = dyn_cast<ConstantInt>(N);
  auto *CS = dyn_cast<ConstantInt>(Size);
  if (CN && CS)
    return CN->getValue().getActiveBits() <= 64 &&
           CS->getValue().getActiveBits() <= 64 &&
           CN->getZExtValue() == CS->getZExtValue();
  auto *Z = dyn_cast<ZExtInst>(N);
  return N == Size || (Z && Z->getOperand(0) == Size);
}

const CallBase *MemoryModel::uninitAtStart(const Value *V) const {
  // Made by an alloca of a fixed size, by malloc or realloc, and followed at
  // once (but for other stack slots, their own such calls and debug records) by
  // the call of its whole size.
  auto *Made = dyn_cast<Instruction>(V);
  if (!Made)
    return nullptr;
  const Value *Size = nullptr;
  std::optional<TypeSize> Fixed;
  if (auto *A = dyn_cast<AllocaInst>(Made)) {
    Fixed = A->getAllocationSize(DL);
    if (!Fixed || Fixed->isScalable())
      return nullptr;
  } else if (auto *Call = dyn_cast<CallBase>(Made);
             Call && libraryKind(*Call) == LibKind::Malloc) {
    Size = Call->getArgOperand(0);
  } else if (Call && libraryKind(*Call) == LibKind::Realloc) {
    Size = Call->getArgOperand(1);
  } else {
    return nullptr;
  }
  for (const Instruction *I = Made->getNextNode(); I; I = I->getNextNode()) {
    auto *Call = dyn_cast<CallBase>(I);
    bool Uninit = Call && isUninitCall(*Call);
    if (Uninit && Call->getArgOperand(0) == Made) {
      const Value *N = Call->getArgOperand(1);
      auto *CN = dyn_cast<ConstantInt>(N);
      bool Whole = Fixed ? CN && CN->getValue().getActiveBits() <= 64 &&
                               CN->getZExtValue() == Fixed->getFixedValue()
                         : sameLength(N, Size);
      return Whole ? Call : nullptr;
    }
    // Other stack slots, and what is written into them (clang's -O0 keeps
    // the arguments so), leave this object as it was made.
    auto *Store = dyn_cast<StoreInst>(I);
    const Value *Into = Uninit  ? Call->getArgOperand(0)
                        : Store ? Store->getPointerOperand()
                                : nullptr;
    bool Slot =
        isa<AllocaInst>(I) || (Into && isa<AllocaInst>(Into) && Into != Made);
    if (!Slot && !isa<DbgInfoIntrinsic>(I))
      return nullptr;
  }
  return nullptr;
}

void MemoryModel::placeObject(unsigned K, const std::string &Reached) {
  MemoryObject &O = Objects[K];
  uint64_t Alignment = 1;
  if (auto *G = dyn_cast<GlobalObject>(O.V))
    Alignment = G->getPointerAlignment(DL).value();
  else if (auto *A = dyn_cast<AllocaInst>(O.V))
    Alignment = A->getAlign().value();
  else if (auto *Call = dyn_cast<CallBase>(O.V))
    Alignment = std::max<uint64_t>(Call->getRetAlign().valueOrOne().value(),
                                   PointerWidth >= 64 ? 16 : 8);
  Ctx.flushDeclarations();
  Ctx.declare(O.Base, "(_ BitVec " + std::to_string(PointerWidth) + ")");
  std::vector<std::string> Holds;
  Holds.push_back(app("distinct", O.Base, pointerLiteral(0)));
  if (unsigned Bits = alignmentBits(Alignment))
    Holds.push_back(app("=", extract(Bits - 1, 0, O.Base), bvLiteral(0, Bits)));
  // The object ends below the top of the address space, so that its end
  // is an address.
  APInt Top = APInt::getMaxValue(PointerWidth);
  if (O.FixedSize) {
    unsigned Wide = std::max(128u, PointerWidth);
    if (APInt(Wide, *O.FixedSize).uge(Top.zext(Wide)))
      Holds.push_back("false");
    else
      Holds.push_back(app("bvult", O.Base,
                          bvLiteral(Top - APInt(PointerWidth, *O.FixedSize))));
  } else {
    Holds.push_back(app("bvult", O.Base, app("bvsub", bvLiteral(Top), O.Size)));
  }
  bool Empty = O.FixedSize && *O.FixedSize == 0;
  std::string End = Empty ? O.Base : app("bvadd", O.Base, O.Size);
  for (unsigned J = 0; J < Objects.size(); ++J) {
    const MemoryObject &Other = Objects[J];
    if (J == K || !Other.Placed || Empty ||
        (Other.FixedSize && *Other.FixedSize == 0))
      continue; // objects of no size may share an address
    std::string OtherEnd = app("bvadd", Other.Base, Other.Size);
    std::string Apart = app("or", app("bvule", End, Other.Base),
                            app("bvule", OtherEnd, O.Base));
    // A heap block freed before this object is made may have its place.
    if (Other.Heap >= 0 && !isFalse(Memory.Freed[Other.Heap]))
      Apart = app("or", Memory.Freed[Other.Heap], Apart);
    Holds.push_back(Apart);
  }
  std::string All = conjunction(Holds);
  if (!Reached.empty() && !isTrue(Reached))
    All = app("=>", Reached, All);
  Out.assertion(All);
  O.Placed = true;
}

bool MemoryModel::placeAlloca(AllocaInst &I) {
  auto It = ObjectIndex.find(&I);
  if (It == ObjectIndex.end())
    return false;
  MemoryObject &O = Objects[It->second];
  uint64_t Step = DL.getTypeAllocSize(I.getAllocatedType());
  std::string Reached;
  if (auto *Count = dyn_cast<ConstantInt>(I.getArraySize());
      Count && Count->getValue().getActiveBits() <= 32) {
    O.FixedSize = Step * Count->getZExtValue();
    O.Size = pointerLiteral(*O.FixedSize);
  } else {
    O.FixedSize.reset();
    O.Size =
        app("bvmul", toPointerWidth(I.getArraySize()), pointerLiteral(Step));
    Reached = Ctx.alive();
  }
  placeObject(It->second, Reached);
  return true;
}

} // namespace quelmar
