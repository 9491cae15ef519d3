//===- PointsTo.cpp - Where pointers point --------------------------------===//
//
// The objects each pointer may point into, followed through address
// computations, phis and selects, and (for a whole program) through the
// pointers that memory holds.
//
//===----------------------------------------------------------------------===//

#include "smt2/memory/Memory.h"
#include "smt2/memory/MemoryInternal.h"

#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/DataLayout.h"
#include "llvm/IR/GlobalAlias.h"
#include "llvm/IR/IntrinsicInst.h"

using namespace llvm;

namespace quelmar {

namespace {

/// Whether Len bytes at Ptr lie inside a stack slot or a global variable
/// that is always live while the function runs, at an offset that is a
/// number.
bool staysInside(const Value *Ptr, uint64_t Len, const DataLayout &DL) {
  APInt Offset(DL.getIndexTypeSizeInBits(Ptr->getType()), 0);
  const Value *Base = Ptr->stripAndAccumulateConstantOffsets(
      DL, Offset, /*AllowNonInbounds=*/true);
  std::optional<TypeSize> Size;
  if (auto *A = dyn_cast<AllocaInst>(Base))
    Size = A->getAllocationSize(DL);
  else if (auto *G = dyn_cast<GlobalVariable>(Base);
           G && G->hasDefinitiveInitializer())
    Size = DL.getTypeAllocSize(G->getValueType());
  return Size && !Size->isScalable() && !Offset.isNegative() &&
         Offset.getActiveBits() <= 62 &&
         Offset.getZExtValue() + Len <= Size->getFixedValue();
}

} // namespace

/// Whether an integer value may hold the bits of a pointer: a copy of
/// memory, or made from a pointer's bits.
static bool mayCarryPointer(const Value *V) {
  SmallVector<const Value *, 8> Work = {V};
  SmallPtrSet<const Value *, 16> Seen = {V};
  while (!Work.empty()) {
    const Value *X = Work.pop_back_val();
    if (isa<LoadInst>(X) || isa<PtrToIntOperator>(X) ||
        isa<ExtractValueInst>(X) || isa<ExtractElementInst>(X) ||
        isa<AtomicRMWInst>(X))
      return true;
    auto *I = dyn_cast<Instruction>(X);
    if (!I || isa<CallBase>(I))
      continue;
    for (const Value *Op : I->operands())
      if (!isa<ConstantData>(Op) && Seen.insert(Op).second)
        Work.push_back(Op);
    if (Seen.size() > 64)
      return true;
  }
  return false;
}

namespace {

/// Adds the objects of From to To (none: any); returns whether To changed.
bool addHeld(std::optional<std::vector<unsigned>> &To,
             const std::optional<std::vector<unsigned>> &From) {
  if (!To)
    return false;
  if (!From) {
    To.reset();
    return true;
  }
  bool Changed = false;
  for (unsigned O : *From)
    if (!llvm::is_contained(*To, O)) {
      To->push_back(O);
      Changed = true;
    }
  return Changed;
}

} // namespace

std::vector<unsigned> MemoryModel::escapingObjects() const {
  std::vector<unsigned> All;
  for (unsigned K = 0; K < Objects.size(); ++K)
    if (Objects[K].Escapes && !isa<Function>(Objects[K].V))
      All.push_back(K);
  return All;
}

std::vector<unsigned> MemoryModel::mayPointInto(const Value *Ptr) {
  const std::vector<unsigned> *Objs = objectsOf(Ptr);
  return Objs ? *Objs : escapingObjects();
}

MemoryModel::ObjectSet MemoryModel::heldAt(const std::vector<ObjectSet> &Holds,
                                           const Value *Ptr) {
  ObjectSet All = std::vector<unsigned>();
  for (unsigned K : mayPointInto(Ptr)) {
    if (!Holds[K])
      return std::nullopt;
    for (unsigned O : *Holds[K])
      if (!llvm::is_contained(*All, O))
        All->push_back(O);
  }
  return All;
}

void MemoryModel::readOutside(ObjectSet &Read, const Value *Ptr, uint64_t Len) {
  // Where a read outside every live object goes on, it may read any bits:
  // an address an input may hold, into an object whose address escapes.
  if (!Read || !Checks.AccessOutsideGoesOn || staysInside(Ptr, Len, DL))
    return;
  for (unsigned O : escapingObjects())
    if (!llvm::is_contained(*Read, O))
      Read->push_back(O);
}

std::vector<MemoryModel::ObjectSet> MemoryModel::firstHolds() {
  std::vector<ObjectSet> Holds(Objects.size(), std::vector<unsigned>());
  // Bytes that are inputs of the run may hold any address that an input
  // may.
  for (unsigned K = 0; K < Objects.size(); ++K)
    if ((isa<AllocaInst>(Objects[K].V) || HeapIndex.count(Objects[K].V)) &&
        !Objects[K].Zero && Memory.Init[K].empty())
      Holds[K] = escapingObjects();
  // Globals hold what their initialisers name.
  for (unsigned K = 0; K < Objects.size(); ++K) {
    auto *GV = dyn_cast<GlobalVariable>(Objects[K].V);
    if (!GV || !GV->hasInitializer()) {
      if (GV)
        Holds[K].reset();
      continue;
    }
    SmallVector<const Constant *, 8> Work = {GV->getInitializer()};
    while (!Work.empty()) {
      const Constant *C = Work.pop_back_val();
      if (isa<GlobalValue>(C)) {
        auto It = ObjectIndex.find(C);
        addHeld(Holds[K], It == ObjectIndex.end()
                              ? ObjectSet()
                              : ObjectSet(std::vector<unsigned>{It->second}));
        continue;
      }
      for (const Use &Op : C->operands())
        Work.push_back(cast<Constant>(Op.get()));
    }
  }
  return Holds;
}

bool MemoryModel::followStores(const FunctionPlan &Plan,
                               std::vector<ObjectSet> &Holds) {
  bool Changed = false;
  auto Add = [&](unsigned K, const ObjectSet &From) {
    Changed |= addHeld(Holds[K], From);
  };
  for (BasicBlock *B : Plan.Order)
    for (Instruction &I : *B) {
      if (auto *L = dyn_cast<LoadInst>(&I)) {
        if (!L->getType()->isPointerTy())
          continue;
        ObjectSet Now = heldAt(Holds, L->getPointerOperand());
        readOutside(Now, L->getPointerOperand(),
                    DL.getTypeStoreSize(L->getType()));
        ObjectSet &Was = LoadPointsTo[L];
        if (Now != Was) {
          Was = Now;
          Changed = true;
          PointsTo.clear();
        }
      } else if (auto *S = dyn_cast<StoreInst>(&I)) {
        Value *V = S->getValueOperand();
        ObjectSet What;
        if (V->getType()->isPointerTy()) {
          if (const std::vector<unsigned> *Objs = objectsOf(V))
            What = *Objs;
        } else if (Ctx.sortOf(V->getType()) && !mayCarryPointer(V)) {
          What = std::vector<unsigned>();
        }
        for (unsigned K : mayPointInto(S->getPointerOperand()))
          Add(K, What);
      } else if (auto *Call = dyn_cast<CallBase>(&I)) {
        if (isUninitCall(*Call))
          for (unsigned K : mayPointInto(Call->getArgOperand(0)))
            Add(K, escapingObjects());
        std::optional<LibKind> Kind = libraryKind(*Call);
        bool Copy =
            isa<MemTransferInst>(Call) ||
            (Kind && (*Kind == LibKind::Copy || *Kind == LibKind::Move));
        if (Copy || (Kind && *Kind == LibKind::Realloc)) {
          Value *From = Call->getArgOperand(Copy ? 1 : 0);
          ObjectSet What = heldAt(Holds, From);
          std::optional<uint64_t> Len;
          if (Copy)
            Len = rangeLength(*Call);
          readOutside(What, From, Len.value_or(~uint64_t(0) >> 2));
          for (unsigned K : Copy ? mayPointInto(Call->getArgOperand(0))
                                 : std::vector<unsigned>{ObjectIndex[Call]})
            Add(K, What);
        }
      }
    }
  return Changed;
}

void MemoryModel::analysePointers(const FunctionPlan &Plan) {
  // What pointers each object may hold, from what the program stores in
  // it (none: any). A load of a pointer yields one of those, or a value no
  // store made (uninitialised memory): undefined to access through.
  std::vector<ObjectSet> Holds = firstHolds();
  bool Changed = true;
  for (unsigned Round = 0; Changed && Round <= Objects.size() + 1; ++Round) {
    PointsTo.clear();
    Changed = followStores(Plan, Holds);
  }
  if (Changed) // not settled: nothing is known
    LoadPointsTo.clear();
  PointsTo.clear();
}

MemoryModel::Targets MemoryModel::targetsOf(Value *Ptr) {
  Targets T;
  if (const std::vector<unsigned> *Objs = objectsOf(Ptr)) {
    for (unsigned K : *Objs)
      if (Objects[K].Placed)
        T.push_back(K);
    return T;
  }
  // A pointer of unknown origin points into an object whose address
  // escapes, or elsewhere.
  for (unsigned K = 0; K < Objects.size(); ++K)
    if (Objects[K].Placed && Objects[K].Escapes && !isa<Function>(Objects[K].V))
      T.push_back(K);
  if (!ClosedWorld)
    T.push_back(-1);
  return T;
}

const std::vector<unsigned> *MemoryModel::objectsOf(const Value *Ptr) {
  auto It = PointsTo.find(Ptr);
  if (It != PointsTo.end())
    return It->second ? &*It->second : nullptr;
  // A cycle (possible only in blocks never reached) is not known.
  PointsTo[Ptr] = std::nullopt;
  std::optional<std::vector<unsigned>> Result;
  auto Join = [&](const Value *From) {
    const std::vector<unsigned> *Set = objectsOf(From);
    if (!Set || !Result)
      return false;
    for (unsigned O : *Set)
      if (llvm::find(*Result, O) == Result->end())
        Result->push_back(O);
    return Result->size() <= 64;
  };
  auto Known = ObjectIndex.find(Ptr);
  auto Into = Frame ? Frame->PointsInto.find(Ptr)
                    : DenseMap<const Value *, MemoryFrame::Into>::iterator();
  if (Known != ObjectIndex.end()) {
    Result = std::vector<unsigned>{Known->second};
  } else if (Frame && Into != Frame->PointsInto.end()) {
    // Where the whole function's value points (its objects made escaping
    // where an address of unknown origin may be among them).
    if (!Into->second.Unknown) {
      Result = std::vector<unsigned>();
      for (const Value *O : Into->second.Objects)
        if (auto It = ObjectIndex.find(O); It != ObjectIndex.end())
          Result->push_back(It->second);
    }
  } else if (isa<ConstantPointerNull>(Ptr) || isa<UndefValue>(Ptr)) {
    // Null, undef and poison point into no object: an access through them
    // is undefined.
    Result = std::vector<unsigned>();
  } else if (auto *GEP = dyn_cast<GEPOperator>(Ptr)) {
    Result = std::vector<unsigned>();
    if (!Join(GEP->getPointerOperand()))
      Result.reset();
  } else if (auto *Op = dyn_cast<Operator>(Ptr);
             Op && (Op->getOpcode() == Instruction::BitCast ||
                    Op->getOpcode() == Instruction::AddrSpaceCast)) {
    Result = std::vector<unsigned>();
    if (!Join(Op->getOperand(0)))
      Result.reset();
  } else if (auto *GA = dyn_cast<GlobalAlias>(Ptr)) {
    Result = std::vector<unsigned>();
    if (!Join(GA->getAliasee()))
      Result.reset();
  } else if (auto *L = dyn_cast<LoadInst>(Ptr)) {
    // What the memory it reads may hold, as the analysis found.
    auto Held = LoadPointsTo.find(L);
    if (Held != LoadPointsTo.end() && Held->second)
      Result = *Held->second;
  } else if (auto *Phi = dyn_cast<PHINode>(Ptr)) {
    Result = std::vector<unsigned>();
    for (unsigned K = 0, E = Phi->getNumIncomingValues(); K < E && Result; ++K)
      if (Ctx.reached(Phi->getIncomingBlock(K)) &&
          !Join(Phi->getIncomingValue(K)))
        Result.reset();
  } else if (auto *Sel = dyn_cast<SelectInst>(Ptr)) {
    Result = std::vector<unsigned>();
    if (!Join(Sel->getTrueValue()) || !Join(Sel->getFalseValue()))
      Result.reset();
  }
  PointsTo[Ptr] = Result;
  auto &Stored = PointsTo[Ptr];
  return Stored ? &*Stored : nullptr;
}

} // namespace quelmar
