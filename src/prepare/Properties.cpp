//===- Properties.cpp - SV-COMP's properties before any pass --------------===//

#include "prepare/Properties.h"
#include "prepare/LibraryModels.h"
#include "prepare/Markers.h"
#include "support/Text.h"

#include "llvm/Analysis/AliasAnalysis.h"
#include "llvm/Analysis/CaptureTracking.h"
#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/IRBuilder.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Intrinsics.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/PassManager.h"
#include "llvm/Transforms/Utils/BasicBlockUtils.h"
#include "llvm/Transforms/Utils/Cloning.h"
#include "llvm/Transforms/Utils/ValueMapper.h"

#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// clang's codes of its checks (SanitizerHandler), as llvm.ubsantrap takes
/// them, with what each checks.
struct TrapCode {
  uint8_t Code;
  const char *Text;
};
const TrapCode TrapCodes[] = {{0, "signed addition overflows"},
                              {3, "signed division overflows"},
                              {12, "signed multiplication overflows"},
                              {13, "negation overflows"},
                              {20, "shift out of bounds"},
                              {21, "signed subtraction overflows"}};

enum : uint8_t { AddCode = 0, DivCode = 3, MulCode = 12, SubCode = 21 };

/// The code and the overflow intrinsic of a signed operation that C leaves
/// undefined where it overflows; none for other instructions.
std::optional<std::pair<uint8_t, Intrinsic::ID>>
checkedOperation(const Instruction &I) {
  auto *B = dyn_cast<BinaryOperator>(&I);
  if (!B || !B->getType()->isIntegerTy())
    return std::nullopt;
  switch (B->getOpcode()) {
  case Instruction::Add:
    if (B->hasNoSignedWrap())
      return std::pair{AddCode, Intrinsic::sadd_with_overflow};
    break;
  case Instruction::Sub:
    if (B->hasNoSignedWrap())
      return std::pair{SubCode, Intrinsic::ssub_with_overflow};
    break;
  case Instruction::Mul:
    if (B->hasNoSignedWrap())
      return std::pair{MulCode, Intrinsic::smul_with_overflow};
    break;
  case Instruction::SDiv:
  case Instruction::SRem:
    return std::pair{DivCode, Intrinsic::not_intrinsic};
  default:
    break;
  }
  return std::nullopt;
}

} // namespace

void checkSignedArithmetic(Module &M) {
  Function *Trap = Intrinsic::getDeclaration(&M, Intrinsic::ubsantrap);
  for (Function &F : M) {
    if (F.isDeclaration() || isLibraryModel(F))
      continue;
    std::vector<std::pair<Instruction *, std::pair<uint8_t, Intrinsic::ID>>>
        Work;
    for (Instruction &I : instructions(F))
      if (auto Checked = checkedOperation(I))
        Work.push_back({&I, *Checked});
    for (auto [I, Checked] : Work) {
      auto [Code, ID] = Checked;
      IRBuilder<> B(I);
      Value *L = I->getOperand(0), *R = I->getOperand(1);
      Value *Overflows;
      if (ID == Intrinsic::not_intrinsic) {
        auto *T = cast<IntegerType>(I->getType());
        Overflows = B.CreateAnd(
            B.CreateICmpEQ(L, ConstantInt::get(T, APInt::getSignedMinValue(
                                                      T->getBitWidth()))),
            B.CreateICmpEQ(R, ConstantInt::getSigned(T, -1)));
      } else {
        Overflows = B.CreateExtractValue(B.CreateBinaryIntrinsic(ID, L, R), 1);
      }
      Instruction *Then = SplitBlockAndInsertIfThen(Overflows, I,
                                                    /*Unreachable=*/true);
      IRBuilder<> TB(Then);
      CallInst *Call = TB.CreateCall(Trap, {TB.getInt8(Code)});
      Call->setDoesNotReturn();
      Call->setDoesNotThrow();
      Call->setDebugLoc(I->getDebugLoc());
    }
  }
  // Each check keeps its place in the source: no pass merges two of them.
  // clang's checks of one kind share a block that calls it, without a
  // place (line 0): each check gets a copy of its own, at the place of its
  // branch.
  std::vector<CallInst *> Calls;
  for (User *U : Trap->users())
    if (auto *Call = dyn_cast<CallInst>(U))
      Calls.push_back(Call);
  for (CallInst *Call : Calls) {
    Call->addFnAttr(Attribute::NoMerge);
    BasicBlock *B = Call->getParent();
    if (Call->getDebugLoc() && Call->getDebugLoc().getLine())
      continue;
    if (&B->front() != Call || !isa<UnreachableInst>(Call->getNextNode()))
      continue;
    std::vector<BasicBlock *> From(pred_begin(B), pred_end(B));
    for (size_t K = 0; K < From.size(); ++K) {
      BasicBlock *Own = B;
      if (K + 1 < From.size()) {
        ValueToValueMapTy Map;
        Own = CloneBasicBlock(B, Map, B->getName(), B->getParent());
        From[K]->getTerminator()->replaceSuccessorWith(B, Own);
      }
      Own->front().setDebugLoc(From[K]->getTerminator()->getDebugLoc());
    }
  }
}

namespace {

/// The functions that make heap blocks, and the arguments whose product is
/// the size of the block.
struct Allocator {
  const char *Name;
  unsigned SizeArgs[2];
  unsigned Count;
};
const Allocator Allocators[] = {
    {"malloc", {0, 0}, 1}, {"calloc", {0, 1}, 2}, {"realloc", {1, 0}, 1}};

/// Where a call is, for a line of the script's head.
std::string callText(const CallBase &Call, StringRef Name) {
  std::string L = sourceLocation(Call);
  return "'" + printableText(Name) + "'" + (L.empty() ? "" : " at " + L);
}

} // namespace

void memtrackNotFollowed(const Function &Entry, const MarkerNames &Markers,
                         std::vector<std::string> &NotFollowed) {
  for (const Instruction &I : instructions(Entry)) {
    auto *Call = dyn_cast<CallBase>(&I);
    const Function *Callee =
        Call ? dyn_cast<Function>(Call->getCalledOperand()->stripPointerCasts())
             : nullptr;
    if (!Call)
      continue;
    CallKind Kind = Markers.classify(*Call);
    if (Kind != CallKind::Void && Kind != CallKind::WithResult)
      continue;
    if (endsRun(*Call)) {
      NotFollowed.push_back(
          "a run may end in the call of " +
          callText(*Call, Callee ? Callee->getName() : "a pointer") +
          ", where locals may still point to a heap block: whether it loses "
          "one there is not decided (valid-memtrack)");
      continue;
    }
    if (!Callee)
      continue;
    for (const Allocator &A : Allocators)
      if (Callee->getName() == A.Name &&
          Call->arg_size() > A.SizeArgs[A.Count - 1]) {
        uint64_t Size = 1;
        bool Fixed = true;
        for (unsigned K = 0; K < A.Count && Fixed; ++K) {
          auto *N = dyn_cast<ConstantInt>(Call->getArgOperand(A.SizeArgs[K]));
          Fixed = N && N->getValue().getActiveBits() <= 32;
          if (Fixed)
            Size *= N->getZExtValue();
        }
        if (!Fixed || Size > MaxTrackedBytes)
          NotFollowed.push_back(
              "the heap block of " + callText(*Call, A.Name) +
              (Fixed ? " is larger than " + std::to_string(MaxTrackedBytes) +
                           " bytes"
                     : " has no fixed size") +
              ": a block reachable through it is taken as not lost, and a "
              "lost one may be missed (valid-memtrack)");
      }
  }
  const Module &M = *Entry.getParent();
  const DataLayout &DL = M.getDataLayout();
  for (const GlobalVariable &G : M.globals())
    if (!G.isConstant() && G.getValueType()->isSized() &&
        DL.getTypeAllocSize(G.getValueType()).getKnownMinValue() >
            MaxTrackedBytes)
      NotFollowed.push_back(
          "the global '" + printableText(G.getName()) + "' is larger than " +
          std::to_string(MaxTrackedBytes) +
          " bytes: a block reachable through it is taken as not lost, and a "
          "lost one may be missed (valid-memtrack)");
}

namespace {

/// Whether an access through Ptr may be to the local A: A is one of the
/// objects Ptr is based on, or A's address escapes and Ptr is based on
/// what may hold it.
bool mayAccess(const Value *Ptr, const AllocaInst &A, bool Escapes) {
  SmallVector<const Value *, 4> Objects;
  getUnderlyingObjects(Ptr, Objects);
  return llvm::any_of(Objects, [&](const Value *O) {
    return O == &A || (Escapes && !isIdentifiedObject(O));
  });
}

/// The pointers that I reads, writes or frees through.
SmallVector<const Value *, 2> accessedPointers(const Instruction &I) {
  if (auto *L = dyn_cast<LoadInst>(&I))
    return {L->getPointerOperand()};
  if (auto *S = dyn_cast<StoreInst>(&I))
    return {S->getPointerOperand()};
  if (auto *R = dyn_cast<AtomicRMWInst>(&I))
    return {R->getPointerOperand()};
  if (auto *X = dyn_cast<AtomicCmpXchgInst>(&I))
    return {X->getPointerOperand()};
  SmallVector<const Value *, 2> Out;
  if (auto *Call = dyn_cast<CallBase>(&I);
      Call && !isa<LifetimeIntrinsic>(Call) && !isa<DbgInfoIntrinsic>(Call))
    for (const Value *Arg : Call->args())
      if (Arg->getType()->isPointerTy())
        Out.push_back(Arg);
  return Out;
}

/// Whether a run may access the local A after one of its lifetimes ends:
/// from a lifetime.end of A, an access that may be to A, before a
/// lifetime.start of A begins a new one.
bool mayOutlive(const AllocaInst &A) {
  bool Escapes = PointerMayBeCaptured(&A, /*ReturnCaptures=*/true,
                                      /*StoreCaptures=*/true);
  std::vector<const Instruction *> Work;
  for (const User *U : A.users())
    if (auto *II = dyn_cast<IntrinsicInst>(U);
        II && II->getIntrinsicID() == Intrinsic::lifetime_end)
      Work.push_back(II->getNextNode());
  SmallPtrSet<const BasicBlock *, 16> Entered;
  while (!Work.empty()) {
    const Instruction *I = Work.back();
    Work.pop_back();
    for (; I; I = I->getNextNode()) {
      if (auto *II = dyn_cast<IntrinsicInst>(I);
          II && II->getIntrinsicID() == Intrinsic::lifetime_start &&
          getUnderlyingObject(II->getArgOperand(1)) == &A)
        break;
      for (const Value *P : accessedPointers(*I))
        if (mayAccess(P, A, Escapes))
          return true;
      if (I->isTerminator())
        for (const BasicBlock *S : successors(I))
          if (Entered.insert(S).second)
            Work.push_back(&S->front());
    }
  }
  return false;
}

} // namespace

void derefNotFollowed(const Function &F,
                      std::vector<std::string> &NotFollowed) {
  for (const Instruction &I : instructions(F))
    if (auto *A = dyn_cast<AllocaInst>(&I); A && mayOutlive(*A)) {
      std::string L = sourceLocation(*A);
      std::string Line =
          "the local '" + printableText(A->getName()) + "'" +
          (L.empty() ? "" : " at " + L) +
          " may be accessed after its lifetime ends, which is not checked "
          "(valid-deref)";
      if (!llvm::is_contained(NotFollowed, Line))
        NotFollowed.push_back(Line);
    }
}

const char *overflowTrapText(const CallBase &Call) {
  if (auto *K = dyn_cast<ConstantInt>(Call.getArgOperand(0)))
    for (const TrapCode &T : TrapCodes)
      if (K->getZExtValue() == T.Code)
        return T.Text;
  return "undefined behaviour";
}

} // namespace quelmar
