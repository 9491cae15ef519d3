//===- Promote.cpp - Locals whose every access is valid as values --------===//
//
// At --opt O0 no pass of LLVM's pipeline makes locals values, and every
// local of clang's module lives in memory: each load and store an access to
// check and a version of an array. A local whose accesses can only read
// what the run wrote before, in its lifetime, at its own address, is a
// value with the same runs: LLVM's PromoteMemToReg makes it one, and those
// that might be read unwritten, accessed through another pointer, out of
// their type or outside their lifetime stay in memory, where the script
// checks them as it checks every access.
//
//===----------------------------------------------------------------------===//

#include "prepare/Prepare.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/Dominators.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/Transforms/Utils/PromoteMemToReg.h"

#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// What holds of a local at a point, on every path from the function's
/// entry: whether it may be outside its lifetime (after llvm.lifetime.end,
/// and no llvm.lifetime.start since), whether it may hold bytes never
/// written (since it was made or its lifetime started again).
struct LocalState {
  bool MayBeDead = false;
  bool MayBeUnwritten = true;

  bool operator==(const LocalState &O) const {
    return MayBeDead == O.MayBeDead && MayBeUnwritten == O.MayBeUnwritten;
  }
  /// Where paths meet: what may hold on one of them.
  void join(const LocalState &O) {
    MayBeDead |= O.MayBeDead;
    MayBeUnwritten |= O.MayBeUnwritten;
  }
};

/// The lifetime marker that I is of A, or null.
const IntrinsicInst *lifetimeOf(const Instruction &I, const AllocaInst *A) {
  auto *II = dyn_cast<IntrinsicInst>(&I);
  if (!II || !II->isLifetimeStartOrEnd())
    return nullptr;
  return II->getArgOperand(1)->stripPointerCasts() == A ? II : nullptr;
}

/// Whether every access of A is a load or store at its address, of its
/// type, as aligned as it is, of a value that is not undef, and every load
/// reads what a store of the run wrote within the lifetime, as every store
/// writes within it: on every path to a load a store comes after the
/// alloca and after the last llvm.lifetime.start, and no llvm.lifetime.end.
bool accessesAreValid(const AllocaInst &A) {
  // A scalar: an aggregate's constant may hold undef in a part.
  Type *T = A.getAllocatedType();
  if (!(T->isIntegerTy() || T->isPointerTy() || T->isFloatingPointTy()) ||
      !A.isStaticAlloca() || A.isArrayAllocation() || A.isSwiftError() ||
      A.isUsedWithInAlloca() || !isAllocaPromotable(&A))
    return false;
  for (const User *U : A.users()) {
    if (auto *L = dyn_cast<LoadInst>(U)) {
      if (L->getAlign() > A.getAlign() || L->isAtomic())
        return false;
    } else if (auto *S = dyn_cast<StoreInst>(U)) {
      if (S->getAlign() > A.getAlign() || S->isAtomic() ||
          isa<UndefValue>(S->getValueOperand()))
        return false;
    }
  }
  // The state at the end of each block, to a fixed point; the alloca's
  // own block starts where the alloca is.
  const Function &F = *A.getFunction();
  DenseMap<const BasicBlock *, LocalState> AtEnd;
  auto Step = [&](const BasicBlock &B, LocalState S, bool Check) {
    auto I = B.begin();
    if (&B == A.getParent())
      I = std::next(A.getIterator());
    for (; I != B.end(); ++I) {
      if (const IntrinsicInst *Life = lifetimeOf(*I, &A)) {
        bool Start = Life->getIntrinsicID() == Intrinsic::lifetime_start;
        S.MayBeDead = !Start;
        S.MayBeUnwritten = true;
      } else if (auto *L = dyn_cast<LoadInst>(&*I);
                 L && L->getPointerOperand() == &A) {
        if (Check && (S.MayBeDead || S.MayBeUnwritten))
          return std::optional<LocalState>();
      } else if (auto *St = dyn_cast<StoreInst>(&*I);
                 St && St->getPointerOperand() == &A) {
        if (Check && S.MayBeDead)
          return std::optional<LocalState>();
        S.MayBeUnwritten = false;
      }
    }
    return std::optional<LocalState>(S);
  };
  auto Start = [&](const BasicBlock &B) {
    // No path reaches the alloca's block but from the entry: a static
    // alloca is in the entry block.
    std::optional<LocalState> S;
    for (const BasicBlock *P : predecessors(&B))
      if (auto It = AtEnd.find(P); It != AtEnd.end()) {
        if (!S)
          S = It->second;
        else
          S->join(It->second);
      }
    return S;
  };
  for (bool Changed = true; Changed;) {
    Changed = false;
    for (const BasicBlock &B : F) {
      std::optional<LocalState> In =
          &B == A.getParent() ? std::optional(LocalState()) : Start(B);
      if (!In)
        continue; // not reached yet
      LocalState Out = *Step(B, *In, /*Check=*/false);
      auto [It, New] = AtEnd.try_emplace(&B, Out);
      if (!New && !(It->second == Out)) {
        It->second.join(Out);
        Changed = true;
      } else if (New) {
        Changed = true;
      }
    }
  }
  for (const BasicBlock &B : F) {
    std::optional<LocalState> In =
        &B == A.getParent() ? std::optional(LocalState()) : Start(B);
    if (In && !Step(B, *In, /*Check=*/true))
      return false;
  }
  return true;
}

} // namespace

void promoteLocals(Module &M) {
  for (Function &F : M) {
    if (F.isDeclaration())
      continue;
    std::vector<AllocaInst *> Locals;
    for (Instruction &I : F.getEntryBlock())
      if (auto *A = dyn_cast<AllocaInst>(&I); A && accessesAreValid(*A))
        Locals.push_back(A);
    if (Locals.empty())
      continue;
    DominatorTree DT(F);
    PromoteMemToReg(Locals, DT);
  }
}

} // namespace quelmar
